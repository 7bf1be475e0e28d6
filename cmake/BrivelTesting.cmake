# brivel_add_gtest(<target> PREFIX <area.> SOURCES ... [LIBS ...] [LABELS ...])
# One executable per area; ctest names carry the area as prefix so an area runs alone with
# `ctest -R '^area\.'`. Tests run offscreen unless labelled x11 (scripts/test gives those a display).
function(brivel_add_gtest target)
    cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE brivel_test_support ${ARG_LIBS})
    # A precompiled header costs about as much as four test files; smaller executables do without.
    list(LENGTH ARG_SOURCES source_count)
    if(source_count GREATER_EQUAL 4)
        brivel_precompile(${target} TEST)
    endif()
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
    # PROPERTIES reach set_tests_properties through three rounds of escape processing (discovery
    # after build); unescaped, only the first ENVIRONMENT entry survives and the rest, and TIMEOUT,
    # are silently dropped.
    string(REPLACE ";" [[\\\\\\\\;]] env "${env}")
    gtest_discover_tests(${target}
        TEST_PREFIX ${ARG_PREFIX}
        PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}" TIMEOUT 120
        DISCOVERY_TIMEOUT 60)
endfunction()
