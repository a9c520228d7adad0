# Third-party libraries of the Windows cross-build (included instead of the host's package
# configs when building for Windows).
#
# - fmt and spdlog: Debian's headers, used header-only. Only their own folders are put on
#   the include path (through links in the build tree), never the host's /usr/include.
# - zlib: the MinGW build from libz-mingw-w64-dev, linked statically.
# - libpng and libjpeg-turbo: static Windows builds made by scripts/windows-deps.sh, whose
#   output folder is passed as VARNEL_WINDOWS_DEPS_DIR.
# - GoogleTest: built from Debian's sources for the test programs that run under Wine.

set(VARNEL_WINDOWS_DEPS_DIR "" CACHE PATH
    "Folder with the static Windows builds of libpng and libjpeg-turbo (scripts/windows-deps.sh)")

set(_host_headers "${PROJECT_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${_host_headers}")
foreach(lib fmt spdlog)
  if(NOT EXISTS "/usr/include/${lib}/")
    message(FATAL_ERROR "${lib} headers not found in /usr/include/${lib} (install lib${lib}-dev)")
  endif()
  file(CREATE_LINK "/usr/include/${lib}" "${_host_headers}/${lib}" SYMBOLIC)
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
set_target_properties(fmt::fmt PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_host_headers}"
  INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
add_library(spdlog::spdlog INTERFACE IMPORTED GLOBAL)
set_target_properties(spdlog::spdlog PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS "SPDLOG_HEADER_ONLY;SPDLOG_FMT_EXTERNAL"
  INTERFACE_LINK_LIBRARIES fmt::fmt)

# Debian's JUCE package config lives in the host's multiarch folder, which a cross-build
# does not search by itself; its juceaide stays a host program.
if(NOT JUCE_DIR)
  file(GLOB _juce_configs "/usr/lib/*/cmake/JUCE-7.0.5/JUCEConfig.cmake")
  if(_juce_configs)
    list(GET _juce_configs 0 _juce_config)
    get_filename_component(_juce_dir "${_juce_config}" DIRECTORY)
    set(JUCE_DIR "${_juce_dir}" CACHE PATH "Folder of JUCEConfig.cmake" FORCE)
  endif()
endif()

function(_varnel_static_library name library include_dir)
  if(NOT EXISTS "${library}")
    message(FATAL_ERROR "${library} is missing: run scripts/windows-deps.sh and pass its "
                        "output as -DVARNEL_WINDOWS_DEPS_DIR")
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    IMPORTED_LOCATION "${library}"
    INTERFACE_INCLUDE_DIRECTORIES "${include_dir}")
endfunction()

# Only what JUCE's image and GZIP code link; nothing else of the project uses these.
function(varnel_windows_image_libraries)
  if(TARGET varnel_windows_png)
    return()
  endif()
  set(mingw_root "/usr/x86_64-w64-mingw32")
  _varnel_static_library(varnel_windows_zlib "${mingw_root}/lib/libz.a" "${mingw_root}/include")
  _varnel_static_library(varnel_windows_png
    "${VARNEL_WINDOWS_DEPS_DIR}/lib/libpng16.a" "${VARNEL_WINDOWS_DEPS_DIR}/include")
  _varnel_static_library(varnel_windows_jpeg
    "${VARNEL_WINDOWS_DEPS_DIR}/lib/libjpeg.a" "${VARNEL_WINDOWS_DEPS_DIR}/include")
  set_property(TARGET varnel_windows_png PROPERTY INTERFACE_LINK_LIBRARIES varnel_windows_zlib)
endfunction()

# GoogleTest and GoogleMock for test programs that run under Wine (targets GTest::gtest,
# GTest::gmock, GTest::gtest_main, GTest::gmock_main, like the host's find_package).
function(varnel_windows_googletest)
  if(TARGET GTest::gtest)
    return()
  endif()
  if(NOT EXISTS "/usr/src/googletest/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest sources not found in /usr/src/googletest (install googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  foreach(t gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${t}) # recent GoogleTest versions define these themselves
      add_library(GTest::${t} ALIAS ${t})
    endif()
  endforeach()
endfunction()
