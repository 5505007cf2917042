# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers shared by every folder's CMakeLists.txt.

# quorrel_add_test(<name> [QT] SOURCES <files...> LIBS <targets...> [SLOW <regex>])
# One GoogleTest program, run by CTest on the offscreen platform with its files in a temporary folder. CTest names
# its tests as GoogleTest does (a parameterised case by its generated name). The tests whose names match SLOW carry
# the label "slow", which `ctest -LE slow` leaves out.
function(quorrel_add_test name)
    cmake_parse_arguments(T "QT" "SLOW" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_QT)
        target_link_libraries(${name} PRIVATE ${T_LIBS} quorrel_test_main_qt GTest::gtest)
    else()
        target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gtest)
    endif()
    gtest_discover_tests(${name}
        NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 60)
    if(T_SLOW)
        # The tests are known only once the program is built and listed them: CTest reads this after the list
        # (gtest_discover_tests put its own file first).
        set(labels ${CMAKE_CURRENT_BINARY_DIR}/${name}_slow_labels.cmake)
        file(CONFIGURE OUTPUT ${labels} CONTENT [=[
foreach(test IN LISTS @name@_TESTS)
    if(test MATCHES [==[@T_SLOW@]==])
        set_tests_properties("${test}" PROPERTIES LABELS slow)
    endif()
endforeach()
]=] @ONLY)
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels})
    endif()
endfunction()

# Adds every sub-folder that has a CMakeLists.txt, so a new game or test folder needs no edit here.
function(quorrel_add_subfolders)
    file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# quorrel_link_check(<library>)
# Links every object of a static library, and nothing but what the library itself declares it depends on, into a
# program that is never run. A library that reaches code it does not link (a game that uses the launcher window
# or another game, the score tables that use a game) fails the build here, not only in a program that happens to
# link the other library too.
function(quorrel_link_check library)
    add_executable(${library}_link_check ${CMAKE_SOURCE_DIR}/cmake/link_check.cpp)
    target_link_libraries(${library}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    set_target_properties(${library}_link_check PROPERTIES AUTOMOC OFF)
endfunction()
