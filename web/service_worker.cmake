# cmake -DSITE=DIR -DTEMPLATE=sw.js.in -P service_worker.cmake: writes DIR/sw.js listing every file
# of the site with its SHA-256, under a build name made from them all, so that any change to any
# file is a new build for the browsers that keep the site offline.
file(GLOB_RECURSE files RELATIVE ${SITE} LIST_DIRECTORIES false ${SITE}/*)
list(REMOVE_ITEM files sw.js)
# The compressed copies beside the big files are for servers that send them in their place.
list(FILTER files EXCLUDE REGEX "\\.gz$")
list(SORT files)
set(KIT_WEB_FILES "")
foreach(name ${files})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND KIT_WEB_FILES "  '${name}': '${hash}',\n")
endforeach()
string(SHA256 build "${KIT_WEB_FILES}")
string(SUBSTRING ${build} 0 16 KIT_WEB_BUILD)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
