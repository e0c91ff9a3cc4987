function [out, point, integ, out2] = plate_shell_call(name, kind, X, varargin)
  % One element call of "dktp" or "mitc4": point = [len len2 0 0 kind 0 0 0], integ = [0 0 n
  % 0 0 0 0 params], props = the whole property block (density, factor, elastic data...).
  % Options as name/value pairs: 'props', 'params', 'n' (default 9 for dktp, else from the
  % output mode), 'length', 'length2', 'input6' .. 'input9', 'nout'. Inputs after coords are
  % passed up to the last one given, [] standing for those left out before it.
  opt = struct('props', [1 1 200 0.3 0.1], 'params', 0, 'n', [], 'length', 0, 'length2', 0, ...
               'input6', [], 'input7', [], 'input8', [], 'input9', [], 'nout', 1);
  opt = name_value_options(opt, varargin);
  if isempty(opt.n)
    if strcmp(name, 'dktp')
      opt.n = 9;
    elseif numel(opt.params) >= 3 && opt.params(3) == 5
      opt.n = 20;
    else
      opt.n = 24;
    end
  end
  point = int32([opt.length opt.length2 0 0 kind 0 0 0]);
  integ = int32([0 0 opt.n 0 0 0 0 opt.params]);
  args = {name, point, integ, opt.props, X};
  extra = {opt.input6, opt.input7, opt.input8, opt.input9};
  last = find(~cellfun(@isempty, extra), 1, 'last');
  if ~isempty(last)
    args = [args extra(1:last)];
  end
  [out, point, integ, out2] = element_call(args, opt.nout);
end
