# cmake -DOUT=FILE -DPARTS="a.js;b.js" -P concat.cmake: writes the parts one after another into
# FILE, each under a line that names it: a program's page gets its scripts as one file, which the
# browser fetches and runs in one go.
set(text "")
foreach(part ${PARTS})
  get_filename_component(name ${part} NAME)
  file(READ ${part} body)
  string(APPEND text "// ---- ${name}\n${body}\n")
endforeach()
file(WRITE ${OUT}.tmp "${text}")
file(RENAME ${OUT}.tmp ${OUT})
