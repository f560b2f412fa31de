// Showing where a set of curves is open: after the user agrees, a red point
// marks every curve end that meets no other end, in one undo command; the
// points stay in the document as ordinary points.
#pragma once

class qozList;

// Asks, then marks the open ends; the number of points made.
long AskShowCurveGaps(qozList* curves);
