# cmake -DIN=FILE -DOUT=FILE -P minify_css.cmake: the style sheet without its comments and the
# spaces that mean nothing: runs of white space as one, none around braces, semicolons and commas.
# Sound for sheets whose quoted strings would keep theirs, which ours do.
file(READ ${IN} css)
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" css "${css}")
string(REGEX MATCHALL "\"[^\"]*\"|'[^']*'" quoted "${css}")
foreach(string IN LISTS quoted)
  if(string MATCHES "[\t\r\n]|  | [{},]|[{},] ")
    message(FATAL_ERROR "${IN}: ${string} holds spaces that minifying would change")
  endif()
endforeach()
string(REGEX REPLACE "[ \t\r\n]+" " " css "${css}")
string(REGEX REPLACE " ?([{};,]) ?" "\\1" css "${css}")
file(WRITE ${OUT}.tmp "${css}")
file(RENAME ${OUT}.tmp ${OUT})
