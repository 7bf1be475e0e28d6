# moc reads every header a class's header includes, to learn the macros and the metatypes declared
# there. Given every folder the compiler searches, it also read the standard library's, QCoro's and
# GLib's headers for each class: a second and a half of CPU per class, and each library's moc step
# held back its first compile by a minute on two cores. What moc needs from outside the project is
# Qt's own headers (a metatype they declare changes the code it writes), so it is given Qt's folders
# and ours only, and writes the same code in a third of the time.
set(qt_headers ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS})
if(NOT IS_DIRECTORY ${qt_headers}/QtCore)
    # Qt's headers are not where its package says: moc keeps every folder.
    function(brivel_use_lean_moc dir)
    endfunction()
    return()
endif()
set(BRIVEL_MOC ${PROJECT_BINARY_DIR}/moc-with-qt-and-own-headers)
file(GENERATE OUTPUT ${BRIVEL_MOC}
    CONTENT "#!/bin/sh
# Written by cmake/BrivelMoc.cmake: runs moc with only the include folders it needs.
for arg in \"$@\"; do
    shift
    case \"$arg\" in
    -I\"${PROJECT_SOURCE_DIR}\" | -I\"${PROJECT_SOURCE_DIR}\"/*) ;;
    -I\"${PROJECT_BINARY_DIR}\" | -I\"${PROJECT_BINARY_DIR}\"/*) ;;
    -I\"${qt_headers}\" | -I\"${qt_headers}\"/*) ;;
    -I*) continue ;;
    esac
    set -- \"$@\" \"$arg\"
done
exec \"$<TARGET_FILE:Qt6::moc>\" \"$@\"
"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Every target below <dir> that runs moc runs it through that script.
function(brivel_use_lean_moc dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE ${BRIVEL_MOC})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        brivel_use_lean_moc(${sub})
    endforeach()
endfunction()
