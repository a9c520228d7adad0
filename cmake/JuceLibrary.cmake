# JUCE's seven modules, compiled once into one static library that the program,
# the tests and the benchmarks share.
find_package(JUCE 7.0.5 CONFIG REQUIRED)

add_library(varnel_juce STATIC)
target_link_libraries(varnel_juce
  PRIVATE
    juce::juce_core juce::juce_events juce::juce_data_structures
    juce::juce_graphics juce::juce_gui_basics juce::juce_gui_extra juce::juce_cryptography
  PUBLIC
    juce::juce_recommended_config_flags)

set(_juce_modules juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
                  juce_cryptography)
foreach(module IN LISTS _juce_modules)
  get_target_property(_inc juce::${module} INTERFACE_INCLUDE_DIRECTORIES)
  if(_inc)
    target_include_directories(varnel_juce SYSTEM INTERFACE ${_inc})
  endif()
endforeach()

# Every target that includes JUCE must see exactly these definitions.
target_compile_definitions(varnel_juce PUBLIC
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=1
  JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_USE_DARK_SPLASH_SCREEN=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  "JUCE_APPLICATION_NAME_STRING=\"VARNEL KORVANE\""
  "JUCE_APPLICATION_VERSION_STRING=\"${PROJECT_VERSION}\"")

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_link_libraries(varnel_juce PUBLIC
    juce::pkgconfig_JUCE_CURL_LINUX_DEPS juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
elseif(WIN32)
  # Debian's JUCE leaves out its bundled image and zlib code: link static Windows builds.
  varnel_windows_image_libraries()
  target_link_libraries(varnel_juce PUBLIC varnel_windows_png varnel_windows_jpeg varnel_windows_zlib)
endif()

# JUCE's MemoryBlock copies and compares empty blocks as memcpy/memcmp(nullptr, nullptr, 0):
# harmless, but UBSan's nonnull-attribute check stops the process on it (no recovery). Only
# the framework's own sources leave that one check out; the project's code keeps them all.
if(VARNEL_SANITIZE AND NOT VARNEL_SANITIZE STREQUAL "thread")
  target_compile_options(varnel_juce PRIVATE -fno-sanitize=nonnull-attribute)
endif()
# Instrumented, the framework's sources are the longest compiles of the build (one source per
# module). Line tables are all a sanitizer's report needs to name the file and line of a frame in
# them; full debug information would double their compile time.
if(VARNEL_SANITIZE)
  target_compile_options(varnel_juce PRIVATE -g1)
endif()
