# Sourced by the scripts that start the program for a measurement or a check.
# write_quiet_settings DOCUMENTS: the program's settings under a user's Documents folder, so it
# starts without the first-run tour over its page and without an update check.
write_quiet_settings() {
  mkdir -p "$1/VARNEL/KORVANE"
  cat >"$1/VARNEL/KORVANE/VARNEL KORVANE.settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="general.automaticUpdates" val="0"/>
  <VALUE name="general.onboardingDidNotRunYet" val="0"/>
</PROPERTIES>
XML
}
