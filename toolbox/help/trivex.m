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
%     Reads or stores the tolerance setting (initially 1e-06); kept until clear trivex.
%
%   d = trivex('diag')
%     Reads the diagonal setting (initially 1).
%
%   Unknown commands fail with "Unknown command.".
%
%   See also VELMAT, STEPRA, ZELGRID.
