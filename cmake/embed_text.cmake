# embed_literal(TARGET NAME TEXT SYMBOL): builds TEXT into TARGET as
# `const char* const gaugehost::SYMBOL`, written to NAME.cpp in the calling
# folder's build tree, so that the program carries it and needs no file beside it.
function(embed_literal target name text symbol)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    string(FIND "${text}" ")embedded\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${name} holds the end of the literal it is embedded in")
    endif()
    file(WRITE ${output}.new "// Generated from ${name}.\nnamespace gaugehost {\nextern const char* const ${symbol};\n"
        "const char* const ${symbol} = R\"embedded(${text})embedded\";\n} // namespace gaugehost\n")
    # Rewritten only when the text changed, so the rest is not rebuilt.
    configure_file(${output}.new ${output} COPYONLY)
    target_sources(${target} PRIVATE ${output})
endfunction()

# embed_text(TARGET FILE SYMBOL): builds the text of FILE (beside the calling
# CMakeLists.txt) into TARGET as `const char* const gaugehost::SYMBOL`. A
# change to FILE re-runs the configure step.
function(embed_text target file symbol)
    set(input ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
    file(READ ${input} text)
    embed_literal(${target} ${file} "${text}" ${symbol})
endfunction()
