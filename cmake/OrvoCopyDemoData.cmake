# Copies the demo data folder FROM to TO for the tests, with its plug-in links made absolute.
# The build's data links to the build's plug-ins by relative links (a copied build loads its
# own); the tests copy the data into temporary folders of their own, from where only absolute
# links still reach the build's plug-ins.
#   cmake -DFROM=<data/demo> -DTO=<data/demo-tests> -P OrvoCopyDemoData.cmake
file(REMOVE_RECURSE ${TO})
get_filename_component(parent ${TO} DIRECTORY)
get_filename_component(name ${TO} NAME)
file(MAKE_DIRECTORY ${parent}/${name}.part)
file(COPY ${FROM}/ DESTINATION ${parent}/${name}.part)
file(GLOB_RECURSE links LIST_DIRECTORIES false ${parent}/${name}.part/*)
foreach(link ${links})
  if(IS_SYMLINK ${link})
    file(REAL_PATH ${link} target)
    file(REMOVE ${link})
    file(CREATE_LINK ${target} ${link} SYMBOLIC)
  endif()
endforeach()
file(RENAME ${parent}/${name}.part ${TO})
