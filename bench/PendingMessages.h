#pragma once

// Dispatches the thread's messages until none is left, a paint that is due included: what a
// program's message loop does next after a tick.
void DispatchPendingMessages();
