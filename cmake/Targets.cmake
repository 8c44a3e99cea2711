# The kinds of target that a folder can declare. Each takes its sources from its own folder.
# DEPENDS names layers to link, and DLLs or custom targets that must be built first.

# add_layer(NAME [DEPENDS ...]): a static library.
function(add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" DEPENDS)
    _folder_sources(sources *.cpp)
    add_library(${name} STATIC ${sources})
    _set_up_target(${name} ${arg_DEPENDS})
endfunction()

# add_com_dll(NAME [SOURCES ...] [DEPENDS ...]): an in-process COM server. SOURCES replaces the folder's *.cpp and *.rc.
function(add_com_dll name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS")
    if(NOT arg_SOURCES)
        _folder_sources(arg_SOURCES *.cpp *.rc)
    endif()
    add_library(${name} MODULE ${arg_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/ComServer.def)
    _set_up_target(${name} ${arg_DEPENDS})
    _place_binary(${name})
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        # The undecorated names of the .def file would not pull the functions out of a static library.
        target_link_options(${name} PRIVATE LINKER:--enable-stdcall-fixup
            LINKER:-u,_DllGetClassObject@12,-u,_DllCanUnloadNow@0,-u,_DllRegisterServer@0,-u,_DllUnregisterServer@0)
    endif()
endfunction()

# add_resource_dll(NAME SOURCES ...): a DLL without code, which is not registered.
function(add_resource_dll name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" SOURCES)
    add_library(${name} MODULE ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE C)
    target_link_options(${name} PRIVATE -nostdlib LINKER:--entry=0)
    _place_binary(${name})
endfunction()

# add_program(NAME [SOURCES ...] [DEPENDS ...]): a console program with a main of its own, for `./dev run`.
function(add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS")
    if(NOT arg_SOURCES)
        _folder_sources(arg_SOURCES *.cpp *.rc)
    endif()
    add_executable(${name} ${arg_SOURCES})
    _set_up_target(${name} ${arg_DEPENDS})
    _place_binary(${name})
endfunction()

# add_test_program(NAME [DEPENDS ...]): GoogleTest cases under the shared main, run whole as one ctest entry.
function(add_test_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" DEPENDS)
    _folder_sources(sources *.cpp *.rc)
    add_executable(${name} ${sources})
    _set_up_target(${name} test_support ${arg_DEPENDS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    # GNU ld, which links all that is shipped, takes over ten times as long for GoogleTest's many templates.
    target_link_options(${name} PRIVATE -B${PROJECT_SOURCE_DIR}/cmake/lld -fno-use-linker-plugin)
    # No time limit of its own: one here would override the one that `./dev test` or `./dev soak` gives ctest.
    add_test(NAME ${name} COMMAND ${name})
endfunction()

# target_version_resource(DLL DESCRIPTION)
function(target_version_resource name description)
    string(REPLACE "." "," numbers ${PROJECT_VERSION})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/Version.rc.in ${name}Version.rc @ONLY)
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}Version.rc)
endfunction()

# Adds every folder with a CMakeLists.txt at or below the given ones, so no folder calls add_subdirectory itself.
function(add_folders)
    foreach(folder IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
        list(APPEND folders ${found})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    list(TRANSFORM folders REPLACE "/CMakeLists.txt$" "")
    foreach(folder IN LISTS folders)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# Compiles HEADER once for all targets that reuse it. Further arguments are the libraries that it includes.
function(add_precompiled_header name header)
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/Empty.cpp ${PROJECT_SOURCE_DIR}/cmake/Empty.c)
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_compile_options(${name} PRIVATE ${WARNING_OPTIONS})
    # In angle brackets no absolute path gets into the result, so checkouts can share it through ccache.
    target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:<${header}$<ANGLE-R>>")
    # CMake insists on a header for C too when a target has C sources, as widl generates them.
    target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:C>:<stddef.h$<ANGLE-R>>")
endfunction()

function(_folder_sources result)
    file(GLOB sources CONFIGURE_DEPENDS ${ARGN})
    if(NOT sources MATCHES "\\.cpp(;|$)")
        list(APPEND sources ${PROJECT_SOURCE_DIR}/cmake/Empty.cpp)
    endif()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(_current_top_folder result)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX MATCH "^[^/]+" folder ${folder})
    set(${result} ${folder} PARENT_SCOPE)
endfunction()

function(_set_up_target name)
    target_compile_options(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${WARNING_OPTIONS}>")
    _current_top_folder(top)
    if(top STREQUAL tests)
        target_link_libraries(${name} PUBLIC gmock)
        target_precompile_headers(${name} REUSE_FROM test_pch)
    else()
        target_precompile_headers(${name} REUSE_FROM product_pch)
    endif()
    if(TARGET platform_idl AND NOT name STREQUAL platform_idl)
        _depend_on(${name} platform_idl)
    endif()
    foreach(dependency IN LISTS ARGN)
        _depend_on(${name} ${dependency})
    endforeach()
endfunction()

function(_depend_on name dependency)
    if(TARGET ${dependency})
        get_target_property(type ${dependency} TYPE)
    endif()
    if(type MATCHES "^(MODULE_LIBRARY|EXECUTABLE|UTILITY)$")
        add_dependencies(${name} ${dependency})
    else()
        target_link_libraries(${name} PUBLIC ${dependency})
    endif()
endfunction()

# bin/ holds exactly what is shipped.
function(_place_binary name)
    _current_top_folder(top)
    if(top MATCHES "^(testbench|tests|bench)$")
        set(folder ${PROJECT_BINARY_DIR}/testbench)
    else()
        set(folder ${PROJECT_BINARY_DIR}/bin)
    endif()
    set_target_properties(${name} PROPERTIES
        PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${folder} RUNTIME_OUTPUT_DIRECTORY ${folder})
endfunction()
