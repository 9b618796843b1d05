# Language level, warnings, sanitizers and the tools that keep builds quick.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

# Programs look for their packaged files here, relative to bin/.
set(PELMO_SHARE_DIR "${PROJECT_BINARY_DIR}/share/pelmo")
file(MAKE_DIRECTORY "${PELMO_SHARE_DIR}")

add_compile_options(-Wall -Wextra -Werror -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises these inside std::string, std::vector and std::optional when it optimises correct code.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds)
    add_compile_options($<$<CONFIG:Release>:-Wno-stringop-overread>)
endif()

option(PELMO_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
if(PELMO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

# Fuzzing: clang's coverage hooks on all code, with the sanitizers; tests/fuzz/ links its programs to libFuzzer.
option(PELMO_FUZZ "Build the fuzz targets, and instrument everything for them" OFF)
set(PELMO_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=all)
if(PELMO_FUZZ)
    add_compile_options(${PELMO_FUZZ_FLAGS})
    add_link_options(-fsanitize=address,undefined)
endif()

# A tree for clang-tidy: configured, never built, it also holds the sources that only the fuzz and sanitize presets
# compile, so that the compile database has every source of the project.
option(PELMO_TIDY "Configure every source, the fuzz targets' and the sanitized programs' included" OFF)

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let every checkout on the machine share one cache, precompiled header included.
    set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime "${CCACHE}")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-fpch-preprocess)
    endif()
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# Thin archives name their objects instead of copying them.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
