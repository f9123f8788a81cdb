# cmake -DOUT=FILE -DPARTS="a.js;b.js" -P concat.cmake: writes the parts one after another into
# FILE, each under a line that names it: a program's page gets its scripts as one file, which the
# browser fetches and runs in one go. Their comments, indentation and blank lines stay in the
# sources: a line that is only a comment goes, and so does the space that begins a line. That is
# sound for scripts with no template literals and no block comments, which the parts must keep to.
set(text "")
foreach(part ${PARTS})
  get_filename_component(name ${part} NAME)
  file(READ ${part} body)
  if(body MATCHES "/\\*|`")
    message(FATAL_ERROR "${part}: a block comment or a template literal, which the page's scripts keep out")
  endif()
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" body "\n${body}")
  string(REGEX REPLACE "\n[ \t]+" "\n" body "${body}")
  string(REGEX REPLACE "\n\n+" "\n" body "${body}")
  string(APPEND text "// ---- ${name}${body}")
endforeach()
file(WRITE ${OUT}.tmp "${text}")
file(RENAME ${OUT}.tmp ${OUT})
