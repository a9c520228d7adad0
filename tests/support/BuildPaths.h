#pragma once
// Folders and files of the work tree and the build that test programs open at run time.
//
// A program that uses one gets its value from a small source that the build writes for that
// program alone (varnel_build_paths in cmake/VarnelTargets.cmake). Only that source names the
// folder the work tree is in, so every other compile of the program is the same in any clone
// and the compiler cache serves it there too. A program that uses a path the build gave it no
// value for does not link.

namespace varnel::testing::paths
{
extern const char* const updateServerScript; // the loopback update server (tests/app/update)
extern const char* const tooltipFile;        // the tooltip texts the program ships
extern const char* const deviceTestData;     // the device suite's data folder
extern const char* const usbTool;            // the stand-in bus's varnel-usb tool
extern const char* const fuzzCorpus;         // a fuzz target's seed corpus
extern const char* const fuzzReproducers;    // a fuzz target's crash reproducers
} // namespace varnel::testing::paths
