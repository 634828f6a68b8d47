#include "bench/TickTimes.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

double CTickTimes::Now()
{
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return 1e6 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void CTickTimes::Add(double dMicroseconds)
{
    m_micros.push_back(dMicroseconds);
}

double CTickTimes::Percentile(double dFraction) const
{
    if (m_micros.empty())
        return 0.0;
    std::vector<double> sorted = m_micros;
    std::sort(sorted.begin(), sorted.end());
    const size_t nRank = static_cast<size_t>(std::ceil(dFraction * static_cast<double>(sorted.size())));
    return sorted[std::max<size_t>(nRank, 1) - 1];
}

std::string CTickTimes::JsonMembers() const
{
    char text[96];
    std::snprintf(text, sizeof(text), "\"us_p50\":%.2f,\"us_p99\":%.2f", Percentile(0.5), Percentile(0.99));
    return text;
}
