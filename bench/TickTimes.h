#pragma once

#include <string>
#include <vector>

// The times of a benchmark's ticks, in microseconds of the performance counter.
class CTickTimes
{
public:
    static double Now();

    void Add(double dMicroseconds);
    // Nearest rank, as the benchmark's other figures.
    double Percentile(double dFraction) const;
    // "\"us_p50\":…,\"us_p99\":…", the members of a JSON object.
    std::string JsonMembers() const;

private:
    std::vector<double> m_micros;
};
