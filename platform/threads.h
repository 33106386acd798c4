// Worker threads that live inside one call: started, then all joined before the call returns.
#pragma once

#include <functional>

namespace vuvo {

// The number of processors, at least 1.
int NProcessorNum();

// Runs work(0) .. work(count - 1) and returns when all have finished: share 0 on the calling thread, each
// other share on a thread of its own. A thread
// that cannot be started has its share run on the calling thread instead; only started threads are joined.
// count <= 1 runs on the calling thread.
void RunWorkers(int count, const std::function<void(int index)>& work);

// Tests only: lets at most `starts` threads start in later RunWorkers calls (negative: no limit), so
// the fallback path for threads that fail to start can be exercised.
void LimitThreadStartsForTesting(int starts);

}  // namespace vuvo
