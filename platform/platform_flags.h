// What the program runs on, for code that once chose between desktop and mobile paths. Threaded work always
// goes through the worker pool, so UseOpenMP answers false whatever was stored.
#pragma once

namespace vuvo {

inline bool IsWin32() { return true; }
inline bool IsQt() { return false; }
inline bool IsAndroid() { return false; }
extern bool gUseOpenMP;
void SetUseOpenMP(bool use);
inline bool UseOpenMP() { return false; }

}  // namespace vuvo
