# Embeds files into a target as byte arrays, with an index to find them by file name.
#
#   varnel_embed_resources(TARGET target DIR folder)
#
# Every file directly in the folder becomes one generated .cpp (rebuilt when that file
# changes) holding its bytes; a generated index lists them all by file name, sorted, for
# the accessor in resources/Resources.cpp (varnel_embedded_files / varnel_embedded_file_count).
# The generator is this file run in script mode, so it works the same for native and
# cross builds.
#
# Script mode: cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -P EmbedResources.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" hex HEX)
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
  get_filename_component(name "${INPUT}" NAME)
  file(WRITE "${OUTPUT}.tmp"
       "// Generated from ${name} at build time: do not edit.\n"
       "#include <cstddef>\n\n"
       "extern const unsigned char ${SYMBOL}[];\n"
       "extern const std::size_t ${SYMBOL}_size;\n\n"
       "alignas(8) const unsigned char ${SYMBOL}[] = {\n${bytes}\n};\n"
       "const std::size_t ${SYMBOL}_size = ${size};\n")
  # Replacing only a changed file keeps the object up to date without needless compiles.
  file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.tmp")
  return()
endif()

set(_varnel_embed_script "${CMAKE_CURRENT_LIST_FILE}")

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
    set(source "${out_dir}/${symbol}.cpp")
    add_custom_command(OUTPUT "${source}"
      COMMAND "${CMAKE_COMMAND}" -DINPUT=${file} -DOUTPUT=${source} -DSYMBOL=${symbol}
              -P "${_varnel_embed_script}"
      DEPENDS "${file}" "${_varnel_embed_script}"
      COMMENT "Embedding ${name}"
      VERBATIM)
    list(APPEND sources "${source}")
    string(APPEND declarations "extern const unsigned char ${symbol}[];\nextern const std::size_t ${symbol}_size;\n")
    string(APPEND entries "    {\"${name}\", ${symbol}, &${symbol}_size},\n")
  endforeach()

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
