// The worker pool that every threaded operation hands its bands to.
//
// The pool is started on first use, one thread fewer than there are processors: the calling thread is a
// worker too and always runs band 0 itself. An operation returns only when all its bands are done. A band
// that no pool thread takes (none could be started, all are busy with another caller's bands) runs on the
// calling thread, so an operation never waits for a thread to become free. A band that starts an operation
// of its own runs that operation's bands inline, on its own thread.
//
// State that belongs to a worker (scratch rows, cache slots) is chosen by the worker index the pool passes,
// never by the operating-system thread: within one operation the indices are 0 (the caller) to
// WorkersFor(count) - 1, each held by one thread for the whole operation.
#pragma once

#include <functional>

namespace vuvo {

// The number of processors this process may run on (its affinity mask), at least 1; asked once.
int NProcessorNum();
// The same asked anew, for a process whose mask changed.
int AllowedProcessorCount();

// Runs work(0) .. work(count - 1) and returns when all have finished. count <= 1 runs on the calling
// thread.
void RunWorkers(int count, const std::function<void(int index)>& work);

// The same with the worker index: work(band, worker), worker < WorkersFor(count, maxWorkers). Worker w
// takes bands w, w + W, w + 2W ... (W the operation's worker count) first, in that order, then any left
// over from the end of the other workers' lists (so a caller that makes each list end in its smallest
// bands keeps the big ones with their owners); a pool thread serves as the same worker in every
// operation, so a band of the same rows lands on the same processor call after call while the pool is
// otherwise idle.
void RunBands(int count, const std::function<void(int band, int worker)>& work, int maxWorkers = 0);

// The number of workers (the caller included) that may share an operation of `count` bands: at most
// count, the pool size plus one, the worker limit and maxWorkers when positive.
int WorkersFor(int count, int maxWorkers = 0);

// Lets later operations use at most `workers` workers, the caller included (0 or less: no limit). For
// measuring how an operation scales, and for a user setting that keeps processors free.
void SetWorkerLimit(int workers);

// One step of a short busy wait on another worker: tells the processor the thread spins.
void SpinPause();

// Tests only: stops the pool's threads and lets at most `starts` of them start when the pool starts again
// on the next operation (negative: no limit), so the path for threads that fail to start can be exercised.
// No operation may be running.
void LimitThreadStartsForTesting(int starts);

}  // namespace vuvo
