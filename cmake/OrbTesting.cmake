# Test helpers. Without ORB_TESTS (the release preset, which builds the
# shipped programs) they make nothing and GoogleTest is not looked for.
#
#   orb_test(NAME SOURCES ... [DEPS ...] [LABELS ...] [NATIVE_ONLY])
#       A GoogleTest executable, one ctest entry. In the Windows build it runs
#       under Wine (an orb_wine_test); NATIVE_ONLY leaves it out there (for
#       tests that need POSIX tools).
#   orb_gui_test(NAME COMMAND ... [SCREEN WxHxD] [LABELS ...])
#       A command run under its own Xvfb server (label "gui"); in the Windows
#       build the command is a Windows program, run under Wine.
#   orb_wine_test(NAME COMMAND ... [SCREEN WxHxD] [TIMEOUT seconds] [LABELS ...])
#       Windows builds only: a command that runs Windows programs in the test
#       run's Wine prefix (label "wine"). ${ORB_WINE_RUN} runs one; a script
#       can be given it as arguments, or use WINE_ARCH and WINE_PREFIX from
#       its environment with cmake/wine-env. With SCREEN the command gets an
#       Xvfb server of its own (label "gui").
#   orb_fuzz_target(NAME SOURCES ... [DEPS ...] [SECONDS n] [CORPUS dir...] [MAX_LEN bytes])
#       A libFuzzer target (ORB_FUZZ builds only), run by ctest for a fixed time
#       (label "fuzz") from the seeds in the CORPUS folders, with inputs up to
#       MAX_LEN bytes (default: libFuzzer's choice from the corpus).
#   orb_benchmark(NAME SOURCES ... [DEPS ...])
#       A Google Benchmark program (ORB_BENCH builds only), run by bench/run.

set(ORB_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

if(ORB_TESTS AND CMAKE_CROSSCOMPILING)
  # Debian ships GoogleTest's sources; build them with the cross compiler.
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
elseif(ORB_TESTS)
  find_package(GTest REQUIRED)
endif()

if(WIN32 AND ORB_TESTS)
  # One throwaway prefix (32- or 64-bit, as the build) per test run, made by the first test and
  # shut down by the last.
  set(ORB_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  set(ORB_WINE_RUN ${ORB_CMAKE_DIR}/wine-run ${ORB_WINEARCH} ${ORB_WINEPREFIX})
  set(ORB_WINE_FRESH ${ORB_CMAKE_DIR}/wine-fresh ${ORB_WINEARCH} ${ORB_WINEPREFIX})
  add_test(NAME wine-prefix-create
    COMMAND ${ORB_CMAKE_DIR}/wine-prefix create ${ORB_WINEARCH} ${ORB_WINEPREFIX})
  add_test(NAME wine-prefix-stop
    COMMAND ${ORB_CMAKE_DIR}/wine-prefix stop ${ORB_WINEARCH} ${ORB_WINEPREFIX})
  set_tests_properties(wine-prefix-create PROPERTIES FIXTURES_SETUP wine LABELS wine)
  set_tests_properties(wine-prefix-stop PROPERTIES FIXTURES_CLEANUP wine LABELS wine)
endif()

function(orb_test name)
  cmake_parse_arguments(ARG "NATIVE_ONLY" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ORB_TESTS OR (WIN32 AND ARG_NATIVE_ONLY))
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock orb_warnings)
  if(WIN32)
    orb_wine_test(${name} COMMAND ${ORB_WINE_RUN} $<TARGET_FILE:${name}> LABELS ${ARG_LABELS})
  else()
    add_test(NAME ${name} COMMAND ${name})
    if(ARG_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  endif()
endfunction()

# Screen tests run one at a time (the resource lock "xvfb"), though they
# share nothing: each has an Xvfb server of its own (xvfb-run -a moves on to
# a free display number when two start at once) and folders of its own, and
# they pass side by side. Each waits, with time limits, for what a user would
# see (a window, the first paint, a tooltip after the hover delay, a process
# ending) while a GTK program, Xvfb and ImageMagick's screen reads share the
# CPU: one at a time, no other test's drawing stretches those waits on the
# two cores of the CI machine. All of them take about 20 s in a row.
function(orb_gui_test name)
  cmake_parse_arguments(ARG "" "SCREEN" "COMMAND;LABELS" ${ARGN})
  if(NOT ORB_TESTS)
    return()
  endif()
  if(NOT ARG_SCREEN)
    set(ARG_SCREEN 1024x768x24)
  endif()
  if(WIN32)
    orb_wine_test(${name} SCREEN ${ARG_SCREEN} COMMAND ${ORB_WINE_RUN} ${ARG_COMMAND}
      LABELS ${ARG_LABELS})
    return()
  endif()
  add_test(NAME ${name} COMMAND ${ORB_CMAKE_DIR}/xvfb-run-test ${ARG_SCREEN} ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS "gui;${ARG_LABELS}" RESOURCE_LOCK xvfb)
endfunction()

# Wine keeps one server and one desktop per prefix, bound to the display of
# the program that started them: two Wine tests at once, one of them without
# a display, can leave the other unable to make windows. So Wine tests run
# one at a time (the resource lock "wine"), each through wine-fresh, which
# ends the server a previous test left.
function(orb_wine_test name)
  cmake_parse_arguments(ARG "" "SCREEN;TIMEOUT" "COMMAND;LABELS" ${ARGN})
  if(NOT WIN32)
    message(FATAL_ERROR "orb_wine_test(${name}): Wine tests belong to the Windows build")
  endif()
  if(NOT ORB_TESTS)
    return()
  endif()
  set(command ${ORB_WINE_FRESH} ${ARG_COMMAND})
  set(labels wine ${ARG_LABELS})
  set(locks wine)
  if(ARG_SCREEN)
    set(command ${ORB_CMAKE_DIR}/xvfb-run-test ${ARG_SCREEN} ${command})
    list(APPEND labels gui)
    list(APPEND locks xvfb)
  endif()
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" RESOURCE_LOCK "${locks}"
    FIXTURES_REQUIRED wine ENVIRONMENT "WINE_ARCH=${ORB_WINEARCH};WINE_PREFIX=${ORB_WINEPREFIX}")
  if(ARG_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()

if(ORB_FUZZ)
  add_custom_target(orb_fuzzers)
endif()

function(orb_fuzz_target name)
  cmake_parse_arguments(ARG "" "SECONDS;MAX_LEN" "SOURCES;DEPS;CORPUS" ${ARGN})
  if(NOT ORB_FUZZ)
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 30)
  endif()
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 0)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} orb_warnings)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(orb_fuzzers ${name})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  set(seeds)
  if(ARG_CORPUS)
    set(seeds ${ARG_CORPUS})
  endif()
  add_test(NAME ${name}
    COMMAND ${ORB_CMAKE_DIR}/fuzz-run ${ARG_SECONDS} ${ARG_MAX_LEN} ${corpus}
      $<TARGET_FILE:${name}> ${seeds})
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
endfunction()

if(ORB_BENCH)
  find_package(benchmark REQUIRED)
  add_custom_target(orb_benchmarks)
endif()

function(orb_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ORB_BENCH)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} orb_bench_main orb_warnings)
  add_dependencies(orb_benchmarks ${name})
endfunction()
