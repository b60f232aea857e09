// Outside services grow here.
