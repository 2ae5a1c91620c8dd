# Read by cpack while it stages the package: tells the install step that this is no real
# install, so it leaves the desktop's databases to the package's triggers.
set(ENV{TALLY_PACKAGING} 1)
