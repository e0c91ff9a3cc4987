% TRIVEX  Sparse-matrix and basis-change utilities.
%
%   v = trivex()
%     The version number, 1.0002.
%
%   trivex('ismex')
%     Returns 1.
%
%   s = trivex('cvs'), s = trivex('subscvs')
%     Revision strings.
%
%   e = trivex('epsl'), trivex('epsl', value)
%     Reads the tolerance setting (initially 1e-06), or stores the first element of value;
%     kept until clear trivex.
%
%   d = trivex('diag'), trivex('diag', value)
%     Reads or stores the diagonal setting (initially 1) in the same way.
%
%   Unknown commands fail with "Unknown command.".
%
%   See also VELMAT, STEPRA, ZELGRID.
