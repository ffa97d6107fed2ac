# An install copies everything asked of it or nothing: before the first file
# is copied, the same install (all of it, or the component asked for) is tried
# into a scratch prefix in the build tree, so that a file the build has not
# made (a partial build: one target, or tests off) stops it there, with the
# file named, instead of halfway through the real prefix. Included before the
# project's other install rules, so that it runs first.
install(CODE "set(NELKA_INSTALL_BUILD_TREE \"${CMAKE_BINARY_DIR}\")
include(\"${CMAKE_CURRENT_LIST_DIR}/install_trial.cmake\")" ALL_COMPONENTS)
