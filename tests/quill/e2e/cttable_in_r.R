# Loads a camera-trap table that `quill export cttable` wrote with R's
# read.csv, as a camtrapR user would, and puts it through the checks and the
# computation of camtrapR's cameraOperation(CTtable, stationCol = "Station",
# setupCol = "Setup_date", retrievalCol = "Retrieval_date", hasProblems =
# TRUE, dateFormat = "ymd"), rebuilt here in base R: camtrapR itself is not
# installed (it is no Debian package). Then compares the daily operation with
# the expected days: every day inside a period operating (above 0), every
# day of a gap not (0), every other day NA.
#
# With CAMOP.csv, the matrix of `quill export camop --ends half`, also checks
# that it holds cameraOperation's own numbers, day by day: 0.5 on the setup
# and retrieval days.
#
#   Rscript cttable_in_r.R CTTABLE.csv EXPECTED.csv [CAMOP.csv]
#
# EXPECTED.csv: station,day,state with state operating, gap or outside.
args <- commandArgs(trailingOnly = TRUE)
stopifnot(length(args) %in% c(2, 3))

refuse <- function(...) {
  cat("FAILED: camtrapR would stop here:", ..., "\n")
  quit(status = 1)
}
check <- function(ok, ...) if (!isTRUE(ok)) refuse(...)

CTtable <- read.csv(args[1], stringsAsFactors = FALSE, encoding = "UTF-8")
expected <- read.csv(args[2], stringsAsFactors = FALSE, encoding = "UTF-8")
stationCol <- "Station"
setupCol <- "Setup_date"
retrievalCol <- "Retrieval_date"

# Column names: present, and without spaces.
for (column in c(stationCol, setupCol, retrievalCol)) {
  check(column %in% colnames(CTtable), column, "is not a column name in CTtable")
  check(!grepl(" ", column), column, "has a space")
}
CTtable[, stationCol] <- as.character(CTtable[, stationCol])
# One row per station without cameraCol or sessionCol.
check(!any(duplicated(CTtable[, stationCol])), "stations have more than 1 item in CTtable")
# stationSessionCamMatrix: no double underscores in station IDs.
check(!any(grepl("__", CTtable[, stationCol])), "Station IDs may not contain double underscores")

# parseDateObject(checkNA = TRUE, checkEmpty = TRUE) with dateFormat "ymd",
# which lubridate's parse_date_time reads: for these yyyy-mm-dd strings that
# is as.Date with "%Y-%m-%d", and a date must print back as it was written.
ParseYmd <- function(text, what, required) {
  text <- as.character(text)
  if (required) {
    check(!any(is.na(text)), "there are NAs in", what)
    check(!any(text == ""), "there are blank values in", what)
  }
  text[!is.na(text) & text == ""] <- NA
  parsed <- as.Date(text, format = "%Y-%m-%d")
  check(!all(is.na(parsed)), "Cannot read date format in", what, ". Output is all NA.")
  same <- is.na(text) | (!is.na(parsed) & format(parsed, "%Y-%m-%d") == text)
  check(all(same), "dates in", what, "are not ymd:", text[!same])
  if (required) check(!any(is.na(parsed)), "entries of", what, "cannot be read as ymd")
  parsed
}
Seconds <- function(date) as.numeric(as.POSIXct(format(date, "%Y-%m-%d"), tz = "UTC"))
day <- 86400

setup_date <- ParseYmd(CTtable[, setupCol], setupCol, TRUE)
retrieval_date <- ParseYmd(CTtable[, retrievalCol], retrievalCol, TRUE)
# Without hours in dateFormat, setup and retrieval are taken at 12 noon.
setup <- Seconds(setup_date) + 12 * 3600
retrieval <- Seconds(retrieval_date) + 12 * 3600
check(!any(setup == retrieval), "setup is identical to retrieval, rows",
      which(setup == retrieval))
check(!any(setup > retrieval), "Setup Date after Retrieval Date")
# The interval of each camera, as lubridate's interval(date0, date1 - 1 s).
camera_start <- setup
camera_end <- retrieval - 1

# hasProblems = TRUE: the problem columns by camtrapR's own pattern, which
# since its version of March 2023 takes any number of them (Problem10_from
# and on), not Problem1 to Problem9 only.
cols.prob.from <- grep(colnames(CTtable), pattern = "Problem[0-9]+\\Sfrom")
cols.prob.to <- grep(colnames(CTtable), pattern = "Problem[0-9]+\\Sto")
check(length(cols.prob.from) > 0, "could not find column ProblemX_from")
check(length(cols.prob.to) > 0, "could not find column ProblemX_to")
check(length(cols.prob.from) == length(cols.prob.to),
      "length of 'Problem..._from' and 'Problem..._to' columns differs")
problem_from <- lapply(cols.prob.from, function(i) {
  ParseYmd(CTtable[, i], colnames(CTtable)[i], FALSE)
})
problem_to <- lapply(cols.prob.to, function(i) {
  ParseYmd(CTtable[, i], colnames(CTtable)[i], FALSE)
})
# As camtrapR words it: the last of the problem columns must not be all NA.
check(!all(is.na(problem_from[[length(problem_from)]])), "in problemFromColumn column(s), all values are NA")
check(!all(is.na(problem_to[[length(problem_to)]])), "in Problem_to column(s), all values are NA")
# camtrapR pairs the columns in the order of their names (Problem10_from
# before Problem2_from), the from and the to columns alike, and stops at a
# pair that is empty in every row.
by_name_from <- order(colnames(CTtable)[cols.prob.from])
by_name_to <- order(colnames(CTtable)[cols.prob.to])
for (k in seq_along(by_name_from)) {
  check(!all(is.na(c(problem_from[[by_name_from[k]]], problem_to[[by_name_to[k]]]))),
        paste0("Problem", k, " columns are both NA"))
}
problem_from_s <- lapply(problem_from, Seconds)
problem_to_s <- lapply(problem_to, Seconds)
# A problem that begins on the setup day begins at the setup; one that ends
# on the retrieval day ends at the retrieval.
first <- which(setup_date == problem_from[[1]])
problem_from_s[[1]][first] <- setup[first]
last <- which(retrieval_date == problem_to[[length(problem_to)]])
problem_to_s[[length(problem_to)]][last] <- retrieval[last]
for (k in seq_along(problem_from)) {
  check(!any(as.Date(setup_date) > problem_from[[k]], na.rm = TRUE), "Problem begins before Setup")
  check(!any(retrieval < problem_to_s[[k]], na.rm = TRUE), "Problem ends after retrieval")
}

# The days of the matrix: from the earliest setup to the latest retrieval.
days <- seq(min(setup_date), max(retrieval_date), by = "day")
day_start <- Seconds(days)
day_end <- day_start + day - 1
Overlap <- function(start1, end1, start2, end2) {
  length <- pmin(end1, end2) - pmax(start1, start2)
  ifelse(length < 0, NA, length)
}
camop <- matrix(NA_real_, nrow = nrow(CTtable), ncol = length(days),
                dimnames = list(CTtable[, stationCol], format(days, "%Y-%m-%d")))
for (i in seq_len(nrow(CTtable))) {
  on <- Overlap(day_start, day_end, camera_start[i], camera_end[i])
  covered <- !is.na(on)
  camop[i, covered] <- on[covered] / day
  remove <- rep(0, length(days))
  for (k in seq_along(problem_from)) {
    from <- problem_from_s[[by_name_from[k]]][i]
    to <- problem_to_s[[by_name_to[k]]][i]
    check(is.na(from) == is.na(to), "row", i, ": Problem_from and Problem_to: one is NA")
    if (is.na(from)) next
    # A problem given as dates ends just before the midnight after its last
    # day, and never after the camera's end; then 1 s less.
    to <- min(to + day - 1, camera_end[i])
    problem_end <- to - 1
    check(problem_end >= from, "row", i, ": Problem ends before it starts.")
    check(from >= camera_start[i] && problem_end <= camera_end[i],
          CTtable[i, stationCol], ": problem intervals are not within interval from setup to retrieval")
    cut <- Overlap(day_start, day_end, from, problem_end)
    remove <- remove + ifelse(is.na(cut), 0, cut / day)
  }
  camop[i, covered] <- camop[i, covered] - remove[covered]
}
camop <- round(camop, 4)

# The days as the date list has them.
stations <- unique(expected$station)
check(setequal(stations, rownames(camop)), "the table's stations are not the expected ones:",
      rownames(camop))
wrong <- 0
for (r in seq_len(nrow(expected))) {
  value <- camop[expected$station[r], expected$day[r]]
  ok <- switch(expected$state[r],
               operating = !is.na(value) && value > 0,
               gap = !is.na(value) && value == 0,
               outside = is.na(value))
  if (!ok) {
    cat("WRONG:", expected$station[r], expected$day[r], "is", value, "where", expected$state[r],
        "was expected\n")
    wrong <- wrong + 1
  }
}
if (length(args) == 3) {
  quill_camop <- as.matrix(read.csv(args[3], row.names = 1, check.names = FALSE,
                                    encoding = "UTF-8"))
  for (station in rownames(camop)) {
    for (d in colnames(camop)) {
      theirs <- camop[station, d]
      ours <- quill_camop[station, d]
      if (!identical(is.na(theirs), is.na(ours)) || (!is.na(theirs) && theirs != ours)) {
        cat("WRONG: camop of", station, "on", d, "is", ours, "where cameraOperation gives",
            theirs, "\n")
        wrong <- wrong + 1
      }
    }
  }
}
if (wrong > 0) quit(status = 1)
cat("ok:", nrow(camop), "stations,", length(days), "days,", nrow(expected), "days checked",
    if (length(args) == 3) "and the matrix of --ends half" else "", "\n")
