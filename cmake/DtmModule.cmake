# add_dtm_module(NAME DEVICE <layer> HEADER <file> CLASS <class> PROGID <id> CLSID <guid> LIBID <guid> IID <guid>
#                APPID_NAME <name> APPID_KEY <key> DESCRIPTION <text>)
#
# A DTM DLL. All of its sources are those of dtm_modules/; the arguments are its identity. Its name joins the global
# property DTM_MODULES, which the system tests depend on.
#   DEVICE, HEADER, CLASS   the device: a default-constructible class derived from CDTMBase, and where it is found. The
#                           module derives from it, so it is not final.
#   PROGID                  without the version.
#   LIBID, IID              of the DLL's type library and of its IDTMCore.
function(add_dtm_module name)
    cmake_parse_arguments(PARSE_ARGV 1 dtm ""
        "DEVICE;HEADER;CLASS;PROGID;CLSID;LIBID;IID;APPID_NAME;APPID_KEY;DESCRIPTION" "")
    # Otherwise only the linker would miss it.
    if(NOT TARGET ${dtm_DEVICE})
        message(FATAL_ERROR "add_dtm_module(${name}): there is no layer ${dtm_DEVICE} yet; "
            "name its folder in cmake/Layers.cmake, before dtm_modules")
    endif()
    set(shared ${PROJECT_SOURCE_DIR}/dtm_modules)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${name})
    set_property(GLOBAL APPEND PROPERTY DTM_MODULES ${name})
    configure_file(${shared}/DTMIdentity.h.in ${generated}/DTMIdentity.h @ONLY)
    configure_file(${shared}/DTMModule.rc.in ${generated}/DTMModule.rc @ONLY)

    add_com_dll(${name} SOURCES ${shared}/DTMModule.cpp ${generated}/DTMModule.rc
        DEPENDS ${dtm_DEVICE} core platform_com_exports)
    target_version_resource(${name} ${dtm_DESCRIPTION})
    target_include_directories(${name} PRIVATE ${generated})
    # Nothing of ours constructs the exported exception adapter, so the linker has to be asked for it.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(symbol_prefix _)
    endif()
    target_link_options(${name} PRIVATE LINKER:-u,${symbol_prefix}_ZTV21IBaseExceptionAdapter)
    target_idl(${name} ${shared}/DTMModule.idl EMBED PROXY NAME ${name}DTM DEFINES
        LIBRARY_NAME=${name}DTMLib "LIBRARY_HELP=\"${name} 1.0 Type Library\""
        LIBRARY_ID=${dtm_LIBID} CLASS_ID=${dtm_CLSID} INTERFACE_ID=${dtm_IID})
endfunction()
