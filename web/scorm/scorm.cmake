# The programs as packages for a learning platform, into scorm/ beside the site (not in it: the
# offline copy keeps every file of the site). What each package holds and its manifest's template
# are described once, in site/scorm/packages.json, from which both the build's zips and the
# index's form («Для платформы», which assembles a zip in the browser) are made.
set(scorm_dir ${CMAKE_CURRENT_LIST_DIR})
set(scorm_packager ${scorm_dir}/package.py)
set(scorm_description ${KIT_WEB_SITE}/scorm/packages.json)
set(scorm_out ${CMAKE_BINARY_DIR}/scorm)

# The tasks a package may have built in, and the rules that read one, are the programs' own: a
# small tool of theirs, run here (under Node.js in the browser build) and by ./scripts/web --scorm.
add_executable(scorm_choices ${scorm_dir}/choices_main.cpp)
target_link_libraries(scorm_choices PRIVATE kit_session)
set(scorm_tool $<TARGET_FILE:scorm_choices>)
if(EMSCRIPTEN)
  target_link_options(scorm_choices PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
  # Node.js alone: the toolchain's emulator adds a flag for threads that newer ones refuse.
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 node)
  set(scorm_choices_run ${CMAKE_BINARY_DIR}/scorm-choices)
  file(GENERATE OUTPUT ${scorm_choices_run} CONTENT "#!/bin/sh\nexec ${node} ${scorm_tool} \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(scorm_tool ${scorm_choices_run})
endif()

# A program's page fetches the programs' module by the name web/loader.js gives it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/loader.js)
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/loader.js scorm_module REGEX "^  const module = '[a-z_]+';")
if(NOT scorm_module)
  message(FATAL_ERROR "web/loader.js: no line \"const module = '...';\" to name the module a package holds")
endif()
string(REGEX REPLACE ".*'([a-z_]+)'.*" "\\1" scorm_module "${scorm_module}")

set(scorm_programs flowtrace hanoi plusminus gridpaint penplot)
set(scorm_zips "")
foreach(package ${scorm_programs} all)
  foreach(edition 12 2004)
    list(APPEND scorm_zips ${scorm_out}/${package}-scorm${edition}.zip)
  endforeach()
endforeach()
# Whatever the pages refer to is found from them; these are what make the pages and those files.
# The site's plain copies (the manifest) are made when the build is configured: their sources
# stand for them.
set(scorm_site_parts ${pages} ${icons} ${KIT_WEB_SITE}/page-scripts.js programs_web gallery_web ${KIT_WEB_SITE}/style.css
                     ${KIT_WEB_SITE}/scorm_api.js ${KIT_WEB_SITE}/task_start.js ${KIT_WEB_SITE}/task.js ${KIT_WEB_SITE}/task_worker.js
                     ${KIT_WEB_SITE}/module_call.js ${CMAKE_CURRENT_SOURCE_DIR}/manifest.json.in)
add_custom_command(
  OUTPUT ${scorm_description}
  COMMAND ${Python3_EXECUTABLE} ${scorm_packager} describe --site ${KIT_WEB_SITE} --module ${scorm_module}
          --choices ${scorm_tool} --out ${scorm_description} ${scorm_programs}
  DEPENDS ${scorm_packager} scorm_choices ${scorm_site_parts} ${KIT_WEB_SITE}/index.html
  COMMENT "What each package for a learning platform holds"
  VERBATIM)
add_custom_command(
  OUTPUT ${scorm_zips}
  COMMAND ${Python3_EXECUTABLE} ${scorm_packager} all --site ${KIT_WEB_SITE} --description ${scorm_description}
          --out ${scorm_out}
  DEPENDS ${scorm_packager} ${scorm_description} ${scorm_site_parts}
  COMMENT "The packages for a learning platform"
  VERBATIM)
foreach(script form.js package.js)
  configure_file(${scorm_dir}/${script} ${KIT_WEB_SITE}/scorm/${script} COPYONLY)
endforeach()
file(READ ${scorm_dir}/form.html KIT_SCORM_FORM)
add_custom_target(web_scorm ALL DEPENDS ${scorm_description} ${scorm_zips})
