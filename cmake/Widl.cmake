# Compiles interface definitions with widl.

include_guard(GLOBAL)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    find_program(WIDL i686-w64-mingw32-widl REQUIRED)
    set(winePeFolder /usr/lib/i386-linux-gnu/wine/i386-windows)
else()
    find_program(WIDL x86_64-w64-mingw32-widl REQUIRED)
    set(winePeFolder /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
endif()
set(WIDL_IMPORT_DIR /usr/include/wine/wine/windows CACHE PATH "Folder of oaidl.idl")
set(WIDL_TYPELIB_DIR ${winePeFolder} CACHE PATH "Folder of stdole2.tlb")

# target_idl(<target> <file.idl> [EMBED] [PROXY] [IMPORTS <name>...] [DEFINES <name=value>...] [NAME <name>])
#
# Generates <name>.h, <name>.tlb and the GUID definitions in the current binary folder and builds them into the target.
# Code includes the header by its path from the project root, "platform/idl/Fdt.h", or as <Fdt.h>.
#   EMBED    makes the type library resource 1 of the target, a DLL.
#   PROXY    merges the proxy and stub code into the target, a DLL. Its entry points are PrxDllGetClassObject,
#            PrxDllCanUnloadNow, PrxDllRegisterServer, PrxDllUnregisterServer and PrxDllMain. It covers the interfaces
#            that are defined outside the library block, and its class id is the id of the first of them.
#   IMPORTS  names earlier target_idl results whose file or type library this one imports.
#   DEFINES  sets preprocessor macros, so that one file can describe several DLLs.
#   NAME     replaces the file's own name in the outputs.
# A coclass must list only interfaces of its own library: widl copies the others into it, and registering the DLL would
# then overwrite their registration.
function(target_idl target idl)
    cmake_parse_arguments(PARSE_ARGV 2 arg "EMBED;PROXY" "NAME" "IMPORTS;DEFINES")
    cmake_path(ABSOLUTE_PATH idl)
    if(NOT arg_NAME)
        cmake_path(GET idl STEM arg_NAME)
    endif()
    set(stem ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME})
    set_property(GLOBAL PROPERTY WIDL_${arg_NAME}_TYPELIB ${stem}.tlb)
    set_property(GLOBAL PROPERTY WIDL_${arg_NAME}_TARGET ${target})

    list(TRANSFORM arg_DEFINES PREPEND -D)
    set(widl ${WIDL} -I${PROJECT_SOURCE_DIR}/platform/idl -I${WIDL_IMPORT_DIR} -L${WIDL_TYPELIB_DIR} ${arg_DEFINES})
    set(inputs ${idl})
    foreach(import IN LISTS arg_IMPORTS)
        get_property(typeLibrary GLOBAL PROPERTY WIDL_${import}_TYPELIB)
        get_property(owner GLOBAL PROPERTY WIDL_${import}_TARGET)
        cmake_path(GET typeLibrary PARENT_PATH folder)
        list(APPEND widl -L${folder})
        list(APPEND inputs ${typeLibrary})
        if(NOT owner STREQUAL target)
            add_dependencies(${target} ${owner})
        endif()
    endforeach()

    add_custom_command(
        OUTPUT ${stem}.h ${stem}.tlb ${stem}_i.c
        COMMAND ${widl} -h -o ${stem}.h ${idl}
        COMMAND ${widl} -t -o ${stem}.tlb ${idl}
        COMMAND ${widl} -u -o ${stem}_i.c ${idl}
        DEPENDS ${inputs}
        VERBATIM)
    target_sources(${target} PRIVATE ${stem}.h ${stem}_i.c)
    target_include_directories(${target} SYSTEM PUBLIC ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})

    if(arg_EMBED)
        target_embed_type_library(${target} ${arg_NAME})
    endif()

    if(arg_PROXY)
        add_custom_command(
            OUTPUT ${stem}_p.c ${stem}_dlldata.c
            COMMAND ${widl} -p -Oif -H ${arg_NAME}.h -o ${stem}_p.c ${idl}
            COMMAND ${CMAKE_COMMAND} -E rm -f ${stem}_dlldata.c
            COMMAND ${widl} --dlldata-only -o ${stem}_dlldata.c ${arg_NAME}
            DEPENDS ${inputs} ${stem}.h
            VERBATIM)
        target_sources(${target} PRIVATE ${stem}_p.c ${stem}_dlldata.c)
        set_source_files_properties(${stem}_p.c ${stem}_dlldata.c TARGET_DIRECTORY ${target} PROPERTIES
            COMPILE_DEFINITIONS "ENTRY_PREFIX=Prx;REGISTER_PROXY_DLL;PROXY_DELEGATION"
            COMPILE_OPTIONS "-w;-include;${PROJECT_SOURCE_DIR}/platform/idl/ProxyPrelude.h")
        target_link_libraries(${target} PRIVATE rpcrt4 oleaut32 uuid)
    endif()
endfunction()

# target_embed_type_library(<dll> <name>)
#
# Makes the type library of an earlier target_idl call resource 1 of the DLL.
function(target_embed_type_library target name)
    get_property(typeLibrary GLOBAL PROPERTY WIDL_${name}_TYPELIB)
    get_property(owner GLOBAL PROPERTY WIDL_${name}_TARGET)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_typelib.rc)
    file(CONFIGURE OUTPUT ${script} CONTENT "1 TYPELIB \"${typeLibrary}\"\n")
    set_source_files_properties(${script} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS ${typeLibrary})
    target_sources(${target} PRIVATE ${script})
    if(NOT owner STREQUAL target)
        add_dependencies(${target} ${owner})
    endif()
endfunction()
