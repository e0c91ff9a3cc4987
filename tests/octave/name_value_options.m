function opt = name_value_options(opt, pairs)
  % The structure of defaults OPT with the name/value PAIRS (a cell row, as varargin) set.
  for k = 1:2:numel(pairs)
    opt.(pairs{k}) = pairs{k + 1};
  end
end
