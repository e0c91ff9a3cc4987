function [out, point, integ, out2] = solid_call(name, kind, X, varargin)
  % One element call of a solid with the usual arrays: point = [len1 len2 0 0 kind 0 0 0
  % flags], integ = [0 0 n 0 0 0 0 law], props = [rho factor elastic]. Options as name/value
  % pairs: 'elastic' (default [200 0.3]), 'law' (2), 'rho' (1), 'factor' (1), 'length' (0),
  % 'flags' (zeros), 'input6', 'input7', 'nout' (1).
  opt = struct('elastic', [200 0.3], 'law', 2, 'rho', 1, 'factor', 1, 'length', 0, ...
               'flags', zeros(1, 12), 'input6', [], 'input7', [], 'nout', 1);
  opt = name_value_options(opt, varargin);
  n = 3 * rows(X);
  point = int32([opt.length 0 0 0 kind 0 0 0 opt.flags]);
  integ = int32([0 0 n 0 0 0 0 opt.law]);
  props = [opt.rho opt.factor opt.elastic];
  args = {name, point, integ, props, X};
  if ~isempty(opt.input6) || ~isempty(opt.input7)
    args = [args {opt.input6, opt.input7}];
  end
  [out, point, integ, out2] = element_call(args, opt.nout);
end
