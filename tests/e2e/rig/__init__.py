"""End-to-end rig: a private X display with a window manager, a warm Wine prefix, the program
under test, the probe that reads its windows, xdotool for the user's hands, and the journals of
the stand-in transmitter library and the virtual controller.

One module per job: processes, desktop, prefix, view (the probe's reading), journals, rules
(checks over whole journals), app (one run of a program), group (a group's display and prefix,
and one test's case); plugin holds the pytest options and fixtures built on them."""
