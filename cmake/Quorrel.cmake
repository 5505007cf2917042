# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers shared by every folder's CMakeLists.txt. They read the tree from the project's own folder
# (PROJECT_SOURCE_DIR, PROJECT_BINARY_DIR), never from the outermost build's, so that the project configures and
# builds the same when another build adds it as a subfolder.

# The folder of this file, where the layer checks' script and table and the link check's program lie.
set(QUORREL_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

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

# Adds every sub-folder that has a CMakeLists.txt, so a new game or test folder needs no edit here. The build
# looks again before it builds (CONFIGURE_DEPENDS): a folder that gains or loses its CMakeLists.txt configures the
# build anew, so the next build, ./play's included, takes a new game without a configure by hand.
function(quorrel_add_subfolders)
    file(GLOB lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    list(SORT lists)
    foreach(list ${lists})
        cmake_path(GET list PARENT_PATH child)
        add_subdirectory(${child})
    endforeach()
endfunction()

# _quorrel_link_check(<library>)
# Links every object of a static library, and nothing but what the library itself declares it depends on, into a
# program that is never run. A library that reaches code it does not link (a game that uses the launcher window
# or another game, the score tables that use a game) fails the build here, not only in a program that happens to
# link the other library too. quorrel_layer_checks() adds one for every library.
function(_quorrel_link_check library)
    add_executable(${library}_link_check ${QUORREL_CMAKE_DIR}/link_check.cpp)
    target_link_libraries(${library}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    set_target_properties(${library}_link_check PROPERTIES AUTOMOC OFF)
endfunction()

# Precompiled headers. Every file of a library with windows parses the Qt widget headers, and with them much of the
# standard library, before a line of its own: they are compiled once per build folder, in quorrel_pch_qt, and every
# static library that links Qt's widgets reuses that (its moc file too). GCC takes a precompiled header only where
# the flags it was made with agree with those of the file (the same optimisation, -fPIC, and every macro it tests
# defined the same way; it warns otherwise), so the holder links Qt's widgets and nothing else, and a file with
# compile options of its own compiles without it.
# Measured on the build machine, loading the header costs a file about as much as parsing the standard library
# alone, and more than it saves the tests (their time goes to code generation): the Qt-free libraries and the test
# programs parse their headers themselves.
set(QUORREL_PCH_QT
    <algorithm> <array> <functional> <memory> <optional> <string> <vector>
    <QApplication> <QImage> <QKeyEvent> <QLabel> <QMouseEvent> <QPainter> <QPixmap> <QPointer> <QPushButton>
    <QString> <QTimer> <QWidget>)

# Every target defined in <dir> and below it.
function(_quorrel_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        _quorrel_targets_below(${subdir} below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The library of the tree <name> is an alias of, or "" (a package's alias of its own target keeps the package's
# name, which the layers hold).
function(_quorrel_alias_in_tree name out)
    set(${out} "" PARENT_SCOPE)
    if(NOT name MATCHES "\\$<" AND TARGET ${name})
        get_target_property(aliased ${name} ALIASED_TARGET)
        if(aliased)
            get_target_property(imported ${aliased} IMPORTED)
            if(NOT imported)
                set(${out} ${aliased} PARENT_SCOPE)
            endif()
        endif()
    endif()
endfunction()

# The names of everything <target> takes compile flags from: what it links, what those link publicly, and so on,
# each alias by the library it stands for. A private link of a static library ($<LINK_ONLY:...>) passes on no
# flags and is left out.
function(_quorrel_usage_closure target out)
    get_target_property(queue ${target} LINK_LIBRARIES)
    set(seen)
    while(queue)
        list(POP_FRONT queue item)
        if(item MATCHES "^\\$<")
            continue()
        endif()
        _quorrel_alias_in_tree(${item} aliased)
        if(aliased)
            set(item ${aliased})
        endif()
        if(item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        if(NOT TARGET ${item})
            continue() # a library file, or a target of a folder out of sight here (GoogleTest's)
        endif()
        get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
        if(links)
            list(APPEND queue ${links})
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# quorrel_precompile_headers(): called once, after every folder has defined its targets.
function(quorrel_precompile_headers)
    add_library(quorrel_pch_qt OBJECT EXCLUDE_FROM_ALL ${QUORREL_CMAKE_DIR}/precompiled.cpp)
    target_link_libraries(quorrel_pch_qt PRIVATE Qt6::Widgets)
    target_precompile_headers(quorrel_pch_qt PRIVATE ${QUORREL_PCH_QT})
    set_target_properties(quorrel_pch_qt PROPERTIES AUTOMOC OFF)

    _quorrel_targets_below(${PROJECT_SOURCE_DIR} targets)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "STATIC_LIBRARY")
            continue()
        endif()
        _quorrel_usage_closure(${target} uses)
        if(NOT Qt6::Widgets IN_LIST uses OR GTest::gtest IN_LIST uses)
            continue()
        endif()
        target_precompile_headers(${target} REUSE_FROM quorrel_pch_qt)
        get_target_property(sources ${target} SOURCES)
        get_target_property(folder ${target} SOURCE_DIR)
        foreach(source ${sources})
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
            get_source_file_property(options ${source} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
            if(options)
                set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES
                    SKIP_PRECOMPILE_HEADERS ON)
            endif()
        endforeach()
    endforeach()
endfunction()

# The libraries of the tree and imported targets <target> may use: its usage closure less the plain library files.
function(_quorrel_declared_uses target out)
    _quorrel_usage_closure(${target} closure)
    set(targets)
    foreach(item ${closure})
        if(TARGET ${item})
            list(APPEND targets ${item})
        endif()
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The object libraries qt_add_resources made of <target>'s resources (of <qt_resources>, every such library): its
# own code, which Qt links into whatever links <target> (by name and through an expression of its own).
function(_quorrel_own_resources target qt_resources out)
    set(resources)
    foreach(candidate ${qt_resources})
        if(candidate MATCHES "^${target}_resources_[0-9]+$")
            list(APPEND resources ${candidate})
        endif()
    endforeach()
    set(${out} ${resources} PARENT_SCOPE)
endfunction()

# What <target> declares it links, PUBLIC, PRIVATE or INTERFACE, as written (its own link list and its interface,
# where a private link of a static library shows as $<LINK_ONLY:...>), and the aliases among them as
# alias=library: cmake/include_check.py reads each.
function(_quorrel_declared_links target out_links out_aliases)
    get_target_property(own ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    set(declared)
    set(aliases)
    foreach(item IN LISTS own interface)
        if(item MATCHES "-NOTFOUND$" OR item IN_LIST declared)
            continue()
        endif()
        list(APPEND declared ${item})
        set(name ${item})
        if(name MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
            set(name ${CMAKE_MATCH_1})
        endif()
        _quorrel_alias_in_tree(${name} aliased)
        if(aliased AND NOT "${name}=${aliased}" IN_LIST aliases)
            list(APPEND aliases "${name}=${aliased}")
        endif()
    endforeach()
    set(${out_links} ${declared} PARENT_SCOPE)
    set(${out_aliases} ${aliases} PARENT_SCOPE)
endfunction()

# The libraries that have no link check: the table of games, which the program links (the program is its check),
# and the main() of the Qt test programs, which holds a main of its own.
set(QUORREL_NO_LINK_CHECK quorrel_game_windows quorrel_test_main_qt)

# quorrel_layer_checks(): called once, after every folder has defined its targets. The layers of cmake/layers.txt
# say which library may depend on which; this holds every library the project defines to them (the object
# libraries of Qt's resources and the holder of the precompiled headers aside, which are no library of their own):
# - while configuring, cmake/include_check.py refuses a library that is not static, places every library in its
#   layer (one under games/ named off the pattern of a game's libraries, or any other in no layer, fails here) and
#   compares every link it declares with what its layer may use (through an alias, the library it stands for; a
#   link written as a generator expression fails, CMake's mark of a private link and Qt's of the library's own
#   resources aside);
# - every library but those of QUORREL_NO_LINK_CHECK gets its link check (_quorrel_link_check);
# - a build step fails when a library includes a header of a library of the tree it does not link (the link
#   checks cannot see that when only inline code of the header is used), a header no library lists, a header
#   through a macro or through an include directory other than the top of the tree.
function(quorrel_layer_checks)
    _quorrel_targets_below(${PROJECT_SOURCE_DIR} targets)
    set(qt_resources)
    foreach(target ${targets})
        get_target_property(qt_resource ${target} _qt_resource_name)
        if(qt_resource)
            list(APPEND qt_resources ${target})
        endif()
    endforeach()
    set(manifest "")
    set(all_files)
    set(libraries)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "_LIBRARY$" OR target IN_LIST qt_resources OR target STREQUAL "quorrel_pch_qt")
            continue()
        endif()
        if(type STREQUAL "STATIC_LIBRARY")
            list(APPEND libraries ${target})
        endif()
        _quorrel_declared_links(${target} declared aliases)
        _quorrel_own_resources(${target} "${qt_resources}" resources)
        _quorrel_declared_uses(${target} uses)
        get_target_property(folder ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        set(files)
        foreach(source ${sources})
            if(source MATCHES "\\$<|-NOTFOUND$")
                continue()
            endif()
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE)
            cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${source} NORMALIZE in_tree)
            if(in_tree)
                list(APPEND files ${source})
            endif()
        endforeach()
        cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
        list(APPEND all_files ${files})
        string(APPEND manifest
               "${target}\t${type}\t${folder}\t${declared}\t${aliases}\t${resources}\t${uses}\t${files}\n")
    endforeach()
    set(manifest_file ${PROJECT_BINARY_DIR}/include_check/libraries.txt)
    file(CONFIGURE OUTPUT ${manifest_file} CONTENT "${manifest}")

    set(checker ${QUORREL_CMAKE_DIR}/include_check.py)
    set(layers ${QUORREL_CMAKE_DIR}/layers.txt)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${checker} ${layers})
    execute_process(COMMAND /usr/bin/python3 ${checker} declarations ${PROJECT_SOURCE_DIR} ${layers} ${manifest_file}
                    RESULT_VARIABLE result ERROR_VARIABLE faults)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "The libraries do not keep to the layers of cmake/layers.txt:\n${faults}")
    endif()

    foreach(library ${libraries})
        if(NOT library IN_LIST QUORREL_NO_LINK_CHECK)
            _quorrel_link_check(${library})
        endif()
    endforeach()

    set(stamp ${PROJECT_BINARY_DIR}/include_check/passed)
    add_custom_command(OUTPUT ${stamp}
        COMMAND /usr/bin/python3 ${checker} includes ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${manifest_file}
                ${stamp}
        DEPENDS ${checker} ${manifest_file} ${all_files}
        COMMENT "Checking that every library includes only the headers of what it links"
        VERBATIM)
    add_custom_target(quorrel_include_check ALL DEPENDS ${stamp})
endfunction()
