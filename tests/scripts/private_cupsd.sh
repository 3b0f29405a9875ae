# A print service (CUPS) of a script's own, for the print-service test and the queue benchmark.
# Source it with WORK set to a folder of the script's own (mode 755): it writes the configuration
# and sets CUPS, OUT, CUPS_SERVER (exported), IPP_HOST and CUPSD; start_cupsd and stop_cupsd
# start and stop the scheduler. The machine's print service is left alone.

# The private scheduler: its configuration, spool, state and logs in $WORK/cups, its socket
# there too, and a backend "keep" that keeps each job's document as $OUT/job-<id>.pdf. The
# programs of the system's CUPS (filters, the daemon helpers) are used in place.
CUPS=$WORK/cups
OUT=$WORK/printed
mkdir -p "$CUPS"/{conf,spool,cache,state,tmp,log,bin/backend} "$OUT"
chmod 1777 "$OUT"
for d in filter daemon cgi-bin driver notifier monitor; do ln -s "/usr/lib/cups/$d" "$CUPS/bin/$d"; done
cat >"$CUPS/bin/backend/keep" <<'KEEP'
#!/bin/sh
[ $# -eq 0 ] && { echo 'direct keep "Unknown" "Keeps each job document"'; exit 0; }
dir=${DEVICE_URI#keep:}
if [ -n "${6:-}" ]; then cp "$6" "$dir/job-$1.pdf"; else cat >"$dir/job-$1.pdf"; fi
KEEP
chmod 755 "$CUPS/bin/backend/keep"
export CUPS_SERVER=$CUPS/state/cups.sock
# ipptool takes the socket as the host of its URIs.
IPP_HOST=$(sed 's|/|%2F|g' <<<"$CUPS_SERVER")
# cupsd will not run its filters as root: as root they run as lp; as any other user, as that user.
if [ "$(id -u)" = 0 ]; then
  RUN_AS=$'User lp\nGroup lp\nSystemGroup root'
else
  RUN_AS="SystemGroup $(id -gn)"
fi
cat >"$CUPS/conf/cupsd.conf" <<CONF
Listen $CUPS_SERVER
WebInterface No
Browsing Off
LogLevel warn
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$CUPS/conf/cups-files.conf" <<CONF
ServerRoot $CUPS/conf
RequestRoot $CUPS/spool
CacheDir $CUPS/cache
StateDir $CUPS/state
TempDir $CUPS/tmp
ErrorLog $CUPS/log/error_log
AccessLog $CUPS/log/access_log
PageLog $CUPS/log/page_log
ServerBin $CUPS/bin
DataDir /usr/share/cups
$RUN_AS
Sandboxing Relaxed
CONF

start_cupsd() {
  cupsd -f -c "$CUPS/conf/cupsd.conf" -s "$CUPS/conf/cups-files.conf" >>"$CUPS/log/cupsd.out" 2>&1 &
  CUPSD=$!
  for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && return 0
    kill -0 "$CUPSD" 2>/dev/null || break
    sleep 0.2
  done
  return 1
}
stop_cupsd() {
  kill "$CUPSD" 2>/dev/null && wait "$CUPSD" 2>/dev/null
  CUPSD=
}
