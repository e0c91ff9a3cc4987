% STEPRA  Per-step helpers of time integration.
%
%   v = stepra()
%     The version number, 5.0001.
%
%   s = stepra('cvs')
%     A revision string. An unknown command returns nothing.
%
%   y = stepra('lininterp', table, xi, state)                               state in place
%     Linear interpolation of the value columns of table (column 1: increasing abscissas, at
%     least 2 rows) at xi, extrapolated from the end intervals. state (at least 3 doubles,
%     kept by the caller) holds the last interval, abscissa and coefficient; each call resumes
%     the search from it. A one-column table returns the 1-based interval index.
%
%   stepra('storelaststep', last, u, v, a)                                  in place
%     Writes [u v a] into the M-by-3 array last.
%
%   stepra('newmarkinterp', out, beta, [], last, a_new, t0, t1)             in place
%     For every output time out.data(j) in [t0, t1], writes the Newmark displacement
%     u + d*v + d^2*((1/2 - beta)*a + beta*a_new), d = time - t0, of the 1-based int32 dofs
%     out.OutInd into column j of out.def, and advances out.cur = [times filled, last time].
%     out.data is a column of increasing times.
%
%   See also VELMAT, TRIVEX, ZELGRID.
