# Embeds files into a target as byte arrays, with an index to find them by file name.
#
#   varnel_embed_resources(TARGET target DIR folder)
#
# The files directly in the folder, in the order of their names, are written as byte arrays
# into a few generated .cpp files of up to VARNEL_EMBED_BATCH_BYTES of input each (a file
# larger than that has one of its own); a change to a file rewrites and compiles only its own
# batch. A generated index lists them all by file name, sorted, for the accessor in
# resources/Resources.cpp (varnel_embedded_files / varnel_embedded_file_count). The
# generator is this file run in script mode, so it works the same for native and cross builds.
#
# Script mode: cmake -DLIST=list.cmake -DOUTPUT=file.cpp -P EmbedResources.cmake
# (the list file sets embed_inputs and embed_symbols, one symbol per input).

if(CMAKE_SCRIPT_MODE_FILE)
  include("${LIST}")
  set(text "// Generated from embedded files at build time: do not edit.\n#include <cstddef>\n")
  foreach(input symbol IN ZIP_LISTS embed_inputs embed_symbols)
    file(READ "${input}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    if(size EQUAL 0)
      set(bytes "0")
    else()
      # 0xNN for every byte, 24 bytes a line.
      string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
      string(REPEAT "0x..," 24 line)
      string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
    endif()
    get_filename_component(name "${input}" NAME)
    string(APPEND text
           "\n// ${name}\n"
           "extern const unsigned char ${symbol}[];\n"
           "extern const std::size_t ${symbol}_size;\n"
           "alignas(8) const unsigned char ${symbol}[] = {\n${bytes}\n};\n"
           "const std::size_t ${symbol}_size = ${size};\n")
  endforeach()
  # Replacing only a changed file keeps the object up to date without needless compiles.
  file(WRITE "${OUTPUT}.tmp" "${text}")
  file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.tmp")
  return()
endif()

set(_varnel_embed_script "${CMAKE_CURRENT_LIST_FILE}")
set(VARNEL_EMBED_BATCH_BYTES 262144 CACHE STRING "Most bytes of embedded files written into one generated source")

function(varnel_embed_resources)
  cmake_parse_arguments(ARG "" "TARGET;DIR" "" ${ARGN})
  file(GLOB files LIST_DIRECTORIES false CONFIGURE_DEPENDS "${ARG_DIR}/*")
  list(FILTER files EXCLUDE REGEX "/\\.[^/]*$") # no hidden files
  list(SORT files)

  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/embedded")
  file(MAKE_DIRECTORY "${out_dir}")
  set(sources)
  set(declarations)
  set(entries)
  set(symbols)
  set(batch_inputs)
  set(batch_symbols)
  set(batch_bytes 0)
  set(batch_number 0)
  # The generated source of the files gathered so far (a macro: it updates this function's lists).
  macro(_varnel_embed_flush)
    if(batch_inputs)
      set(list_file "${out_dir}/batch${batch_number}.cmake")
      set(source "${out_dir}/batch${batch_number}.cpp")
      # Written only when it changes, so that a new configure generates nothing again.
      file(WRITE "${list_file}.tmp"
           "set(embed_inputs [==[${batch_inputs}]==])\nset(embed_symbols ${batch_symbols})\n")
      file(COPY_FILE "${list_file}.tmp" "${list_file}" ONLY_IF_DIFFERENT)
      file(REMOVE "${list_file}.tmp")
      list(TRANSFORM batch_inputs REPLACE "^.*/" "" OUTPUT_VARIABLE names)
      list(JOIN names ", " names)
      add_custom_command(OUTPUT "${source}"
        COMMAND "${CMAKE_COMMAND}" -DLIST=${list_file} -DOUTPUT=${source} -P "${_varnel_embed_script}"
        DEPENDS ${batch_inputs} "${list_file}" "${_varnel_embed_script}"
        COMMENT "Embedding ${names}"
        VERBATIM)
      list(APPEND sources "${source}")
      math(EXPR batch_number "${batch_number} + 1")
      set(batch_inputs)
      set(batch_symbols)
      set(batch_bytes 0)
    endif()
  endmacro()
  foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME)
    if(NOT name MATCHES "^[A-Za-z0-9@._-]+$")
      message(FATAL_ERROR "Embedded file name ${name}: use only letters, digits and @ . _ -")
    endif()
    string(MAKE_C_IDENTIFIER "varnel_embedded_${name}" symbol)
    if(symbol IN_LIST symbols)
      message(FATAL_ERROR "Embedded file ${name} clashes with another file's symbol ${symbol}: rename it")
    endif()
    list(APPEND symbols ${symbol})
    file(SIZE "${file}" bytes)
    math(EXPR total "${batch_bytes} + ${bytes}")
    if(total GREATER VARNEL_EMBED_BATCH_BYTES)
      _varnel_embed_flush()
      set(total ${bytes})
    endif()
    list(APPEND batch_inputs "${file}")
    list(APPEND batch_symbols ${symbol})
    set(batch_bytes ${total})
    string(APPEND declarations "extern const unsigned char ${symbol}[];\nextern const std::size_t ${symbol}_size;\n")
    string(APPEND entries "    {\"${name}\", ${symbol}, &${symbol}_size},\n")
  endforeach()
  _varnel_embed_flush()

  list(LENGTH files count)
  if(count EQUAL 0)
    set(entries "    {nullptr, nullptr, nullptr},\n")
  endif()
  set(index "${out_dir}/varnel_embedded_index.cpp")
  file(WRITE "${index}.tmp"
"// Generated list of the embedded files, sorted by name: do not edit.
#include \"resources/EmbeddedFile.h\"

${declarations}
extern const varnel::resources::EmbeddedFile varnel_embedded_files[];
extern const std::size_t varnel_embedded_file_count;

const varnel::resources::EmbeddedFile varnel_embedded_files[] = {
${entries}};
const std::size_t varnel_embedded_file_count = ${count};
")
  file(COPY_FILE "${index}.tmp" "${index}" ONLY_IF_DIFFERENT)
  file(REMOVE "${index}.tmp")
  target_sources(${ARG_TARGET} PRIVATE ${sources} "${index}")
endfunction()
