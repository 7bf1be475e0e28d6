# brivel_add_gtest(<target> SOURCES ... [LIBS ...] [LABELS ...])
# One executable per area, registered as one ctest test of the same name: a process per test case
# would start Qt (and, in the sanitized build, the sanitizer runtime) a thousand times, which costs
# far more than the tests themselves. Run one case with `bin/<target> --gtest_filter=...`.
# Tests run offscreen unless labelled x11 (scripts/test gives those a display).
function(brivel_add_gtest target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE brivel_test_support ${ARG_LIBS})
    set(labels ${ARG_LABELS})
    if(NOT labels)
        set(labels unit)
    endif()
    set(env "BRIVEL_TEST_BIN_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    if(NOT "x11" IN_LIST labels)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    else()
        list(APPEND env "QT_QPA_PLATFORM=xcb")
    endif()
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target} PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}" TIMEOUT 900)
endfunction()
