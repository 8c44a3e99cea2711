# Two build types: Checked, which the tests run on, and Release, which is optimised and unchecked.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
string(JOIN " " CMAKE_CXX_FLAGS_CHECKED
    -O0 -g1 -D_GLIBCXX_ASSERTIONS -fstack-protector-strong
    -fsanitize=undefined -fno-sanitize=vptr -fsanitize-undefined-trap-on-error)

set(WARNING_OPTIONS -Wall -Wextra -Werror -Wno-missing-field-initializers)
# At -O2, GCC 12 takes the copy of a short wide literal into a std::wstring for an access past its end.
set(release_warning_options -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow)
list(APPEND WARNING_OPTIONS "$<$<CONFIG:Release>:${release_warning_options}>")

include_directories(${PROJECT_SOURCE_DIR})
add_compile_definitions(UNICODE _UNICODE NOMINMAX)
# Without this, the toolchain never destroys a std::recursive_mutex, and each leaks its memory and its event.
add_compile_definitions(_GTHREAD_USE_RECURSIVE_MUTEX_INIT_FUNC)

# Source locations reach the log, so they are relative to the project root. ccache may have made the paths relative
# to the build folder before the compiler sees them.
file(RELATIVE_PATH root_from_build ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/$" "" root_from_build ${root_from_build})
set(code_options -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/= -fmacro-prefix-map=${root_from_build}/= -Wa,-mbig-obj)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Windows calls us with a stack that is aligned to four bytes only.
    list(APPEND code_options -mstackrealign)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(launcher env CCACHE_DEPEND=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher} ${CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher} ${CCACHE})
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${code_options}>")

add_link_options(-static $<$<CONFIG:Release>:-s>)
string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " -lrpcrt4 -lws2_32 -lcomctl32 -lshlwapi -lversion -lmsimg32 -luxtheme")
