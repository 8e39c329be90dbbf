# embed_page(TARGET PAGE SYMBOL): builds the HTML file PAGE (beside the calling
# CMakeLists.txt) into TARGET as one page, each stylesheet it links
# (`<link rel="stylesheet" href="F">`) and each script it loads
# (`<script src="F"></script>`) put in its place, so that the browser asks for
# one page and the program serves no file but it. The files are named from
# PAGE's folder; a change to any of them re-runs the configure step.
include(${CMAKE_CURRENT_LIST_DIR}/embed_text.cmake)

function(embed_page target page symbol)
    set(input ${CMAKE_CURRENT_SOURCE_DIR}/${page})
    cmake_path(GET input PARENT_PATH folder)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
    file(READ ${input} text)
    foreach(kind style script)
        if(kind STREQUAL "style")
            set(pattern "<link rel=\"stylesheet\" href=\"([^\"]+)\">")
        else()
            set(pattern "<script src=\"([^\"]+)\"></script>")
        endif()
        while(text MATCHES "${pattern}")
            set(tag "${CMAKE_MATCH_0}")
            set(name ${CMAKE_MATCH_1})
            set(part ${folder}/${name})
            if(NOT EXISTS ${part})
                message(FATAL_ERROR "${page} names ${name}, which is not beside it")
            endif()
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${part})
            file(READ ${part} content)
            string(FIND "${content}" "</${kind}" early_end)
            if(NOT early_end EQUAL -1)
                message(FATAL_ERROR "${name} holds </${kind}, which would end it early in the page")
            endif()
            string(REPLACE "${tag}" "<${kind}>\n${content}</${kind}>" text "${text}")
        endwhile()
    endforeach()
    embed_literal(${target} ${page} "${text}" ${symbol})
endfunction()
