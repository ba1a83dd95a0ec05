#!/usr/bin/env python3
"""Prints date-times as "serial julian_date" lines, computed with Python's own
calendar arithmetic: the serial counts days from 30 December 1899 00:00, and the
Julian Date is the proleptic Gregorian ordinal (1 January 1 is ordinal 1,
Julian Date 1721425.5) plus the time of day."""
import datetime
import random

EPOCH = datetime.datetime(1899, 12, 30)
rng = random.Random(20261212)
first = datetime.datetime(1, 1, 1).toordinal()
last = datetime.datetime(9999, 12, 31).toordinal()
for _ in range(400):
    day = datetime.datetime.fromordinal(rng.randint(first, last))
    moment = day + datetime.timedelta(seconds=rng.randint(0, 86399))
    delta = moment - EPOCH
    serial = delta.days + delta.seconds / 86400.0
    julian = moment.toordinal() + 1721424.5 + (moment - day).seconds / 86400.0
    print(repr(serial), repr(julian))
