function [out, point, integ] = planar_call(name, kind, X, varargin)
  % One element call of a plane, axisymmetric or Fourier element: point = [len 0 0 0 kind 0 0 0
  % flags], integ = [0 0 n 0 0 0 problem law], props = [rho factor elastic (padded to six)
  % alpha]. Options as name/value pairs: 'problem' (1), 'law' (1), 'elastic' ([1 0.3]),
  % 'alpha' ([]: no thermal block), 'rho' (1), 'factor' (1), 'length' (0), 'flags' (zeros),
  % 'input6', 'input7'.
  opt = struct('problem', 1, 'law', 1, 'elastic', [1 0.3], 'alpha', [], 'rho', 1, 'factor', 1, ...
               'length', 0, 'flags', zeros(1, 8), 'input6', [], 'input7', []);
  opt = name_value_options(opt, varargin);
  n = 2 * rows(X);
  if strcmp(name, 'q9a')
    n = 27;
  end
  elastic = opt.elastic;
  if ~isempty(opt.alpha)
    elastic = [elastic zeros(1, 6 - numel(elastic)) opt.alpha];
  end
  point = int32([opt.length 0 0 0 kind 0 0 0 opt.flags]);
  integ = int32([0 0 n 0 0 0 opt.problem opt.law]);
  props = [opt.rho opt.factor elastic];
  args = {name, point, integ, props, X};
  if ~isempty(opt.input6) || ~isempty(opt.input7)
    args = [args {opt.input6, opt.input7}];
  end
  [out, point, integ] = element_call(args, 1);
end
