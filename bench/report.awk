# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the collected result lines into the printed table and the JSON record.
# Input lines: "bench name median min max unit runs", "info name value",
# "check name ok|FAIL text". Variables: quick (0/1), json (output path), meta (JSON members).
BEGIN { FS = "\t" }
$1 == "bench" { order[++n] = $2; med[$2] = $3; lo[$2] = $4; hi[$2] = $5; unit[$2] = $6; runs[$2] = $7 }
$1 == "info" { infos[++ni] = $2; info[$2] = $3 }
$1 == "check" { checks[++nc] = $2; check[$2] = $3; checkText[$2] = $4 }

function ratio(name, num, den, op, target, text,    value, met) {
    if (!(num in med) || !(den in med) || med[den] <= 0) return
    value = med[num] / med[den]
    addTarget(name, value, text, op, target)
}
function absolute(name, fig, op, target) {
    if (!(fig in med)) return
    addTarget(name, med[fig], fig " (" unit[fig] ")", op, target)
}
function addTarget(name, value, text, op, target,    met) {
    met = "null"
    if (!quick && op != "") met = (op == "<=" ? value <= target : value >= target) ? "true" : "false"
    targets[++nt] = name; tValue[name] = value; tText[name] = text; tOp[name] = op; tGoal[name] = target; tMet[name] = met
}
function verdict(met) { return met == "true" ? "met" : met == "false" ? "MISSED" : "-" }
function q(s) { gsub(/\\/, "\\\\", s); gsub(/"/, "\\\"", s); return "\"" s "\"" }

END {
    ratio("scan_vs_floor", "vantrel_scan", "floor", "<=", 1.1, "vantrel_scan / floor")
    ratio("find_vs_scan", "gnu_find", "vantrel_scan", ">=", 5, "gnu_find / vantrel_scan")
    ratio("fd_vs_scan", "fd_j1", "vantrel_scan", "", 0, "fd_j1 / vantrel_scan")
    absolute("window_search_vs_floor", "window_search_per_floor", "<=", 1.5)
    absolute("window_rows_only_vs_floor", "window_search_no_sizes_per_floor", "<=", 1.5)
    absolute("window_stop_latency", "window_stop_latency", "<=", 50)
    ratio("delete_all_vs_unlink", "delete_all_window", "delete_unlink_floor", "<=", 1.1, "delete_all_window / delete_unlink_floor")
    ratio("deep_comb_vs_fan", "deep_comb_scan", "wide_fan_scan", "<=", 2, "deep_comb_scan / wide_fan_scan")
    # The cold matrix: each shape's search against fd -j8 and against itself with the
    # readers off, and warm against the floor walk.
    nshapes = split("bench wide chain bushy usr", shapes, " ")
    for (i = 1; i <= nshapes; i++) {
        p = shapes[i] == "bench" ? "cold" : "cold_" shapes[i]
        ratio(p "_scan_vs_fd_j8", p "_vantrel_scan", p "_fd_j8", "<=", 1, p "_vantrel_scan / " p "_fd_j8")
        ratio(p "_scan_vs_off", p "_vantrel_scan", p "_vantrel_scan_off", "<=", 1, p "_vantrel_scan / " p "_vantrel_scan_off")
        ratio(p "_eager_vs_off", p "_vantrel_scan_eager", p "_vantrel_scan_off", "", 0, p "_vantrel_scan_eager / " p "_vantrel_scan_off")
        w = "warm_" shapes[i]
        ratio(w "_scan_vs_floor", w "_vantrel_scan", w "_floor", "<=", 1.1, w "_vantrel_scan / " w "_floor")
    }
    ratio("cold_scan_vs_floor", "cold_vantrel_scan", "cold_floor", "", 0, "cold_vantrel_scan / cold_floor")
    ratio("cold_sizes_vs_scan", "cold_vantrel_scan_sizes", "cold_vantrel_scan", "", 0, "cold_vantrel_scan_sizes / cold_vantrel_scan")
    ratio("cold_fd_j1_vs_j8", "cold_fd_j1", "cold_fd_j8", "", 0, "cold_fd_j1 / cold_fd_j8")
    ratio("deep_rd_vs_rm_rf", "deep_rd_batch", "deep_rm_rf", "<=", 2, "deep_rd_batch / deep_rm_rf")
    absolute("memory_per_entry", "memory_per_entry", "<=", 64)
    absolute("startup", "startup", "<=", 1000)
    absolute("scroll_to_end", "scroll_to_end", "<=", 100)
    absolute("scroll_back", "scroll_back", "<=", 100)

    printf "\n%-32s %12s %12s %12s  %-5s %4s\n", "figure", "median", "min", "max", "unit", "runs"
    for (i = 1; i <= n; i++) {
        f = order[i]
        printf "%-32s %12.2f %12.2f %12.2f  %-5s %4d\n", f, med[f], lo[f], hi[f], unit[f], runs[f]
    }
    printf "\n%-28s %-56s %10s %10s  %s\n", "target", "of", "value", "goal", "verdict"
    for (i = 1; i <= nt; i++) {
        t = targets[i]
        goal = tOp[t] == "" ? "-" : tOp[t] " " tGoal[t]
        printf "%-28s %-56s %10.2f %10s  %s\n", t, tText[t], tValue[t], goal, verdict(tMet[t])
    }
    printf "\n"
    for (i = 1; i <= nc; i++) printf "check %-34s %s %s\n", checks[i], check[checks[i]], checkText[checks[i]]
    for (i = 1; i <= ni; i++) printf "info  %-34s %s\n", infos[i], info[infos[i]]

    printf "{\n  %s,\n  \"quick\": %s,\n  \"figures\": {", meta, quick ? "true" : "false" > json
    for (i = 1; i <= n; i++) {
        f = order[i]
        printf "%s\n    %s: {\"median\": %s, \"min\": %s, \"max\": %s, \"unit\": %s, \"runs\": %s}", (i > 1 ? "," : ""), q(f), med[f], lo[f], hi[f], q(unit[f]), runs[f] > json
    }
    printf "\n  },\n  \"targets\": {" > json
    for (i = 1; i <= nt; i++) {
        t = targets[i]
        printf "%s\n    %s: {\"of\": %s, \"value\": %.4f, \"goal\": %s, \"met\": %s}", (i > 1 ? "," : ""), q(t), q(tText[t]), tValue[t], q(tOp[t] == "" ? "" : tOp[t] " " tGoal[t]), tMet[t] > json
    }
    printf "\n  },\n  \"checks\": {" > json
    for (i = 1; i <= nc; i++)
        printf "%s\n    %s: {\"result\": %s, \"detail\": %s}", (i > 1 ? "," : ""), q(checks[i]), q(check[checks[i]]), q(checkText[checks[i]]) > json
    printf "\n  },\n  \"info\": {" > json
    for (i = 1; i <= ni; i++)
        printf "%s\n    %s: %s", (i > 1 ? "," : ""), q(infos[i]), q(info[infos[i]]) > json
    printf "\n  }\n}\n" > json
}
