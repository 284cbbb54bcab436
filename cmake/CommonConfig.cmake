# SPDX-License-Identifier: GPL-3.0-or-later
# One interface target that carries the warnings, the Qt defines and the
# sanitizer flags; every target of the project links it.
add_library(vantrel_config INTERFACE)
target_compile_features(vantrel_config INTERFACE cxx_std_20)
target_compile_definitions(vantrel_config INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CONTEXTLESS_CONNECT
  QT_NO_FOREACH QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # C++ only: the resource compiler of a Windows build takes none of these.
  target_compile_options(vantrel_config INTERFACE $<$<COMPILE_LANGUAGE:CXX>:
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough>)
  if(VANTREL_WERROR)
    target_compile_options(vantrel_config INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
  endif()
  if(VANTREL_SANITIZE STREQUAL "thread")
    target_compile_options(vantrel_config INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(vantrel_config INTERFACE -fsanitize=thread)
  elseif(VANTREL_SANITIZE)
    target_compile_options(vantrel_config INTERFACE
      -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(vantrel_config INTERFACE -fsanitize=address,undefined)
  endif()
elseif(MSVC)
  target_compile_options(vantrel_config INTERFACE /W4 /permissive- /utf-8 /Zc:__cplusplus)
  target_compile_definitions(vantrel_config INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE)
  if(VANTREL_WERROR)
    target_compile_options(vantrel_config INTERFACE /WX)
  endif()
  if(VANTREL_SANITIZE STREQUAL "thread")
    message(FATAL_ERROR "MSVC has no ThreadSanitizer")
  elseif(VANTREL_SANITIZE)
    target_compile_options(vantrel_config INTERFACE /fsanitize=address)
  endif()
endif()

# A MinGW build for Windows: the ANSI calls (no UNICODE), Windows 7 and later.
if(MINGW)
  target_compile_definitions(vantrel_config INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
endif()

# Adds a GoogleTest executable and registers its cases with CTest. A Windows test
# program is one CTest test that runs all its cases in one start of Wine.
function(vantrel_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main vantrel_config)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
  else()
    # Labelled with the program, so that a run can pick one program's cases (ctest -L).
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name})
  endif()
endfunction()

# The version, written once (project() in CMakeLists.txt), as a header anything may
# include: #include "vantrel_version.h".
configure_file(${CMAKE_CURRENT_LIST_DIR}/vantrel_version.h.in
  ${PROJECT_BINARY_DIR}/generated/vantrel_version.h @ONLY)
target_include_directories(vantrel_config INTERFACE ${PROJECT_BINARY_DIR}/generated)
