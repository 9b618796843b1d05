# The kinds of target that the project is made of.

# Everything that programs read from the packaged folder. Steps that bake files add themselves to it.
add_custom_target(pelmo_packaged ALL)

# One precompiled header for all targets. It holds no project header, so no edit invalidates it.
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/precompiled.cpp" CONTENT "")
add_library(pelmo_precompiled OBJECT "${PROJECT_BINARY_DIR}/precompiled.cpp")
target_link_libraries(pelmo_precompiled PRIVATE fmt::fmt)
target_precompile_headers(pelmo_precompiled PRIVATE
    <algorithm> <array> <chrono> <cmath> <cstdint> <deque> <filesystem> <functional> <map> <memory> <optional> <set>
    <span> <sstream> <stdexcept> <string> <string_view> <unordered_map> <unordered_set> <variant> <vector>
    <fmt/format.h>)

# Lists the sources under a folder; a program's main.cpp is left to the program.
function(pelmo_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# pelmo_library(NAME FOLDER [PUBLIC libraries...] [PRIVATE libraries...]): all sources under a folder.
function(pelmo_library name folder)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    pelmo_sources(sources "${folder}")
    add_library(${name} STATIC ${sources} "${PROJECT_BINARY_DIR}/precompiled.cpp")
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    target_precompile_headers(${name} REUSE_FROM pelmo_precompiled)
endfunction()

# pelmo_program(NAME SOURCES files... LINK libraries...): a program in bin/.
function(pelmo_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(PELMO_SANITIZE OR PELMO_TIDY)
        target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/KeepLibrariesLoaded.cpp"
                                       "${PROJECT_SOURCE_DIR}/cmake/LeakCheckerOptions.cpp")
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
    target_precompile_headers(${name} REUSE_FROM pelmo_precompiled)
endfunction()

# Makes a source file or folder appear in the packaged folder under a name. It is linked, so an edit needs no build.
function(pelmo_package source name)
    cmake_path(ABSOLUTE_PATH source)
    cmake_path(GET name PARENT_PATH parent)
    file(MAKE_DIRECTORY "${PELMO_SHARE_DIR}/${parent}")
    file(CREATE_LINK "${source}" "${PELMO_SHARE_DIR}/${name}" SYMBOLIC)
endfunction()

# Adds every child of a folder that has build rules.
function(pelmo_add_subdirectories folder)
    file(GLOB lists CONFIGURE_DEPENDS "${folder}/*/CMakeLists.txt")
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH child)
        add_subdirectory("${child}")
    endforeach()
endfunction()
