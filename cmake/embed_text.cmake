# embed_text(TARGET FILE SYMBOL): builds the text of FILE (beside the calling
# CMakeLists.txt) into TARGET as `const char* const gaugehost::SYMBOL`, so that
# the program carries it and needs no file beside it. A change to FILE
# re-runs the configure step.
function(embed_text target file symbol)
    set(input ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${file}.cpp)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
    file(READ ${input} text)
    string(FIND "${text}" ")embedded\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${file} holds the end of the literal it is embedded in")
    endif()
    file(WRITE ${output}.new "// Generated from ${file}.\nnamespace gaugehost {\nextern const char* const ${symbol};\n"
        "const char* const ${symbol} = R\"embedded(${text})embedded\";\n} // namespace gaugehost\n")
    # Rewritten only when the text changed, so the rest is not rebuilt.
    configure_file(${output}.new ${output} COPYONLY)
    target_sources(${target} PRIVATE ${output})
endfunction()
