//# allFunctionsCalledOnLoad
// Nearly every function of tenfold.js runs at the start: the browser compiles them all while the
// script streams in, off the main thread, instead of each at its first call.
