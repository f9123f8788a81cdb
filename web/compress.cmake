# cmake -DSITE=DIR -P compress.cmake: writes NAME.gz beside every file of the site larger than 8 KB
# (the module, the page scripts), for servers that send a file's compressed copy in its place; not
# where compression saves less than a tenth (a PNG is compressed already), which only costs room. The browser unpacks it;
# what the page and the offline copy see is the file itself.
file(GLOB_RECURSE files LIST_DIRECTORIES false ${SITE}/*)
foreach(file ${files})
  if(file MATCHES "\\.gz$")
    continue()
  endif()
  file(SIZE ${file} size)
  if(size GREATER 8192)
    file(ARCHIVE_CREATE OUTPUT ${file}.gz PATHS ${file} FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
    file(SIZE ${file}.gz packed)
    math(EXPR tenths "${packed} * 10 / ${size}")
    if(tenths GREATER_EQUAL 9)
      file(REMOVE ${file}.gz)
    endif()
  endif()
endforeach()
