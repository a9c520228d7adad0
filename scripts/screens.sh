#!/usr/bin/env bash
# Renders every screen and state a user can meet into docs/screens/ (the gallery the README
# shows): the screenshot tests of the pages, tours, settings, editors, wizards and update
# windows draw them over the stand-in driver's emulated devices and the loopback update
# server, under a virtual display; this script keeps the pictures the list below names, under
# the names that say what they show, and shrinks them with optipng when it is installed.
# Every listed picture must be drawn: a missing one fails the script.
#   bash scripts/screens.sh [OUTPUT_FOLDER]     (default docs/screens)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
out="${1:-docs/screens}"

if [ ! -f "$VARNEL_BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$VARNEL_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$VARNEL_BUILD_DIR" -j "$VARNEL_JOBS" --target ui_tests app_tests

drawn="$(mktemp -d)"
trap 'rm -rf "$drawn"' EXIT
export VARNEL_SNAPSHOT_DIR="$drawn"

# The tests that draw the screens, per suite.
ui_filter='*ScreenshotTest.*:*Screenshot.*:*Tour*.EveryStepDrawnAtBothScales'
ui_filter+=':*Settings*.TheWindowWithEachSectionOpenAtScalesOneAndTwo:EditorLook.*'
app_filter='UpdateWindows.EveryStateOfTheRemoteWindowDrawn:LocalUpdate.TheWindowDrawnWhenDoneAndAfterAFailure'

run() {
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
  fi
}
run "$VARNEL_BUILD_DIR/tests/ui_tests" --gtest_filter="$ui_filter" --gtest_brief=1
run "$VARNEL_BUILD_DIR/tests/app_tests" --gtest_filter="$app_filter" --gtest_brief=1

# drawn picture -> gallery name ("@2x" pictures are drawn at display scale 2)
gallery='
marsk-page                          marsk-page
marsk-page@2x                       marsk-page@2x
marsk-page-linked                   marsk-page-inputs-stereo-linked
marsk-page-banner                   marsk-page-outdated-firmware
marsk-page-banner@2x                marsk-page-outdated-firmware@2x
marsk-page-dfu                      marsk-page-firmware-download-mode
marsk-page-dfu@2x                   marsk-page-firmware-download-mode@2x
marsk-page-aux-and-mobile-unplugged marsk-page-aux-and-mobile-unplugged
marsk-tour-1                        marsk-tour-1-welcome
marsk-tour-2                        marsk-tour-2-hardware-inputs
marsk-tour-3                        marsk-tour-3-software-channels
marsk-tour-4                        marsk-tour-4-master-mixes
marsk-tour-5                        marsk-tour-5-loopback
marsk-tour-6                        marsk-tour-6-hardware-outputs
marsk-settings-general              marsk-settings-general
marsk-settings-mapping              marsk-settings-channel-mapping
editor-equalizer                    editor-equalizer
editor-compressor                   editor-compressor
editor-expander                     editor-expander
editor-ducker                       editor-ducker
marsk-autosetup-connect             marsk-wizard-1-connect
marsk-autosetup-advanced-or-basic   marsk-wizard-2-advanced-or-basic
marsk-autosetup-sing-or-talk        marsk-wizard-3-sing-or-talk
marsk-autosetup-low-cut             marsk-wizard-4-low-cut
marsk-autosetup-sound-test          marsk-wizard-5-sound-test
marsk-autosetup-sound-test-running  marsk-wizard-5-sound-test-running
marsk-autosetup-compressor          marsk-wizard-6-compressor
marsk-autosetup-expander            marsk-wizard-7-expander
marsk-autosetup-ambient-noise       marsk-wizard-8-ambient-noise
marsk-autosetup-summary-basic       marsk-wizard-9-summary-basic
marsk-autosetup-summary-advanced    marsk-wizard-9-summary-advanced
pello-page                          pello-page
pello-page@2x                       pello-page@2x
pello-page-measurement              pello-page-measurement-banner
pello-page-96k                      pello-page-inputs-locked-at-96k
pello-page-unread                   pello-page-before-first-read
pello-page-banner                   pello-page-outdated-firmware
pello-page-banner@2x                pello-page-outdated-firmware@2x
pello-page-dfu                      pello-page-firmware-download-mode
pello-page-dfu@2x                   pello-page-firmware-download-mode@2x
pello-tour-1                        pello-tour-1-welcome
pello-tour-2                        pello-tour-2-hardware-inputs
pello-tour-3                        pello-tour-3-loopback
pello-tour-4                        pello-tour-4-hardware-outputs
pello-tour-5                        pello-tour-5-monitoring-settings
pello-settings                      pello-settings
pello-settings-audio                pello-settings-audio
pello-settings-leds                 pello-settings-leds
pello-settings-custom               pello-settings-custom-button
pello-restart-counting              pello-restart-counting
pello-restart-asking                pello-restart-asking
pello-wizard-0                      pello-wizard-0-apply-to
pello-wizard-1                      pello-wizard-1-phantom-power
pello-wizard-2                      pello-wizard-2-low-cut
pello-wizard-4                      pello-wizard-4-gain-measurement
pello-wizard-4-running              pello-wizard-4-gain-measurement-running
pello-wizard-4-no-signal            pello-wizard-4-gain-measurement-no-signal
pello-wizard-5                      pello-wizard-5-preamp-style
pello-wizard-6                      pello-wizard-6-compressor
pello-wizard-7                      pello-wizard-7-denoise
pello-wizard-8                      pello-wizard-8-ambient-noise
pello-wizard-9                      pello-wizard-9-clipguard
pello-wizard-10-microphone          pello-wizard-10-summary-microphone
pello-wizard-10-instrument          pello-wizard-10-summary-instrument
pello-wizard-10-both                pello-wizard-10-summary-both
pello-autogain-running              pello-autogain-running
pello-autogain-no-signal            pello-autogain-no-signal
pello-denoise-running               pello-denoise-running
update-offer                        update-offer
update-downloading                  update-downloading
update-downloaded                   update-downloaded
update-flashed                      update-flashed
update-error                        update-error
update-nothing-newer                update-nothing-newer
update-local-done                   update-local-done
update-local-error                  update-local-error
no-device                           no-device
'

missing=0
rm -rf "$out.new"
mkdir -p "$out.new"
while read -r from to; do
  [ -n "$from" ] || continue
  if [ -f "$drawn/$from.png" ]; then
    cp "$drawn/$from.png" "$out.new/$to.png"
  else
    echo "not drawn: $from" >&2
    missing=1
  fi
done <<<"$gallery"
if [ "$missing" != 0 ]; then
  rm -rf "$out.new"
  exit 1
fi
if command -v optipng >/dev/null; then
  optipng -quiet -o2 -strip all "$out.new"/*.png
fi
rm -rf "$out"
mv "$out.new" "$out"
echo "$(ls "$out" | wc -l) screens in $out ($(du -sh "$out" | cut -f1))"
