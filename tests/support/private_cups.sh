# Sourced by a test script: starts a private CUPS with one cups-pdf queue,
# QRMakerTestPDF, the default printer, under $1 (a folder the script removes),
# and sets CUPS_SERVER to it. Appends cupsd's process id to the array pids,
# which the script ends. cups-pdf writes into ~/PDF of the user who prints;
# pdf_folder names it.
start_private_cups() {
  local cups=$1/cups
  mkdir -p "$cups"/{root,spool,cache,state,tmp,log}
  # The filters run as an unprivileged user: they must reach the temporary folder.
  chmod 755 "$1"
  chmod 1777 "$cups/tmp"
  cat > "$cups/cupsd.conf" << CONF
Listen $cups/socket
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat > "$cups/cups-files.conf" << CONF
ServerRoot $cups/root
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/tmp
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
Printcap $cups/printcap
SystemGroup root
CONF
  cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" &
  pids+=($!)
  export CUPS_SERVER=$cups/socket
  for _ in $(seq 50); do [ -S "$CUPS_SERVER" ] && break; sleep 0.1; done
  lpadmin -p QRMakerTestPDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2> /dev/null
  lpadmin -d QRMakerTestPDF
  pdf_folder="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
  mkdir -p "$pdf_folder"
}

# cups-pdf names a file after its job, and every private CUPS numbers its jobs
# from 1 again: a name can repeat from an earlier run, so what was printed is
# told by time. mark_printed before printing; printed_pdf then names the PDF
# written since (empty when none came). It waits until the queue has no job
# left and the PDF is whole: a loaded machine runs the queue's filters
# slowly, so the wait is for those conditions, for at most 240 s.
mark_printed() {
  touch "$1/printed.mark"
}
printed_pdf() {
  local pdf="" deadline=$((SECONDS + 240))
  while [ "$SECONDS" -lt "$deadline" ]; do
    pdf=$(find "$pdf_folder" -maxdepth 1 -name '*.pdf' -newer "$1/printed.mark" | head -1)
    if [ -n "$pdf" ] && [ -z "$(lpstat -o 2> /dev/null)" ] && pdfinfo "$pdf" > /dev/null 2>&1; then
      break
    fi
    sleep 0.2
  done
  echo "$pdf"
}
